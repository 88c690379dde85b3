// What every text importer (KeePass CSV, own CSV, INI) takes a file's encoding to be, what it
// says when the text was damaged, and what it says when a file holds nothing to import.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "IniImport.h"
#include "KeePassCsvImport.h"
#include "OwnCsvImport.h"
#include "common/Utf.h"

namespace vlt::import {
namespace {

using test::RecordingSink;
using test::utf16Le;

using Reader = ImportResult (*)(std::string_view, ImportSink&);

// Two accounts in each text importer's layout, each written as "@".
const std::vector<std::pair<Reader, std::string>> kLayouts = {
    {ImportKpCsv_ReadBytes,
     "\"Account\",\"Login Name\",\"Password\",\"Web Site\",\"Comments\"\r\n"
     "\"@\",\"j\",\"p\",\"https://x.example\",\"c\"\r\n"
     "\"@\",\"k\",\"q\",\"https://y.example\",\"d\"\r\n"},
    {ImportCsv_ReadBytes,
     "\"Group\",\"Account\",\"Login Name\",\"Password\",\"Comments\",\"Date\"\r\n"
     "\"G\",\"@\",\"u\",\"p\",\"c\",\"2009/07/14 08:05:09\"\r\n"
     "\"G\",\"@\",\"v\",\"q\",\"d\",\"2009/07/14 08:05:09\"\r\n"},
    {ImportIni_ReadBytes,
     "[1]\r\nEntryType = 1\r\nAccount = @\r\n"
     "[2]\r\nEntryType = 1\r\nAccount = @\r\n"},
};

std::string withAccounts(std::string file, const std::string& first, const std::string& second) {
    file.replace(file.find('@'), 1, first);
    file.replace(file.find('@'), 1, second);
    return file;
}

// The line of the second account.
std::u16string secondLine(const std::string& layout) {
    const std::size_t at = layout.find('@', layout.find('@') + 1);
    return u16(std::to_string(1 + std::count(layout.begin(), layout.begin() + at, '\n')));
}

TEST(TextImports, EveryEncodingReadsExactlyWithPlainSuccess) {
    const std::string koeln = "K\xC3\xB6ln \xE2\x82\xAC";
    const std::u16string read = u"K\u00f6ln \u20ac";
    for (std::size_t r = 0; r < kLayouts.size(); ++r) {
        const std::string& layout = kLayouts[r].second;
        const std::string utf8 = withAccounts(layout, koeln, koeln);
        const std::string marked = "\xEF\xBB\xBF" + utf8;
        const struct {
            std::string file;
            std::u16string second;
        } files[] = {
            {utf8, read},
            {marked, read},
            {utf16Le(fromUtf8(marked)), read},  // the mark decodes to U+FEFF
            // Windows-1252: sharp s and the euro sign happen to form a UTF-8 character, but the
            // file's other letters outvote it.
            {withAccounts(layout, "K\xF6ln \x80", "Stra\xDF\x80"), u"Stra\u00df\u20ac"},
        };
        for (std::size_t f = 0; f < std::size(files); ++f) {
            SCOPED_TRACE(testing::Message() << "layout " << r << ", file " << f);
            RecordingSink sink;
            const ImportResult result = kLayouts[r].first(files[f].file, sink);
            EXPECT_EQ(result.Text, u"File imported successfully!");
            ASSERT_EQ(sink.entries.size(), 2u);
            EXPECT_EQ(sink.entries[0].Account, read);
            EXPECT_EQ(sink.entries[1].Account, files[f].second);
        }
    }
}

TEST(TextImports, DamagedTextIsImportedAndItsFirstLineNamed) {
    const std::string koeln = "K\xC3\xB6ln";
    for (std::size_t r = 0; r < kLayouts.size(); ++r) {
        const std::string& layout = kLayouts[r].second;
        const std::u16string line = u"File imported, but line " + secondLine(layout);
        SCOPED_TRACE(r);

        // A stray Windows-1252 byte in a UTF-8 file: the rest stays UTF-8.
        RecordingSink stray;
        EXPECT_EQ(kLayouts[r].first(withAccounts(layout, koeln, "Caf\xE9"), stray).Text,
                  line + u" was not valid UTF-8: its stray bytes were read as Windows-1252.");
        ASSERT_EQ(stray.entries.size(), 2u);
        EXPECT_EQ(stray.entries[0].Account, u"K\u00f6ln");
        EXPECT_EQ(stray.entries[1].Account, u"Caf\u00e9");

        // An invalid byte after the UTF-8 mark.
        RecordingSink marked;
        EXPECT_EQ(
            kLayouts[r].first("\xEF\xBB\xBF" + withAccounts(layout, koeln, "p\xFFss"), marked).Text,
            line + u" was not valid UTF-8: its invalid bytes were replaced by \uFFFD.");
        ASSERT_EQ(marked.entries.size(), 2u);
        EXPECT_EQ(marked.entries[1].Account, u"p\uFFFDss");

        // A file cut short inside its last character stays UTF-8 (what the cut record then lacks
        // may be noted after).
        std::string cut = withAccounts(layout, koeln, koeln);
        cut.resize(cut.rfind(koeln) + 2);
        RecordingSink cutSink;
        const std::u16string text = kLayouts[r].first(cut, cutSink).Text;
        EXPECT_TRUE(text.starts_with(
            line + u" was not valid UTF-8: its stray bytes were read as Windows-1252"))
            << toUtf8(text);
        ASSERT_FALSE(cutSink.entries.empty());
        EXPECT_EQ(cutSink.entries[0].Account, u"K\u00f6ln");
    }
}

TEST(TextImports, AFileThatYieldsNoGroupAndNoEntrySaysSo) {
    const std::string kpHeader =
        "\"Account\",\"Login Name\",\"Password\",\"Web Site\",\"Comments\"";
    const std::string ownHeader =
        "\"Group\",\"Account\",\"Login Name\",\"Password\",\"Comments\",\"Date\"";
    const std::vector<std::pair<Reader, std::string>> files = {
        // The importer's own group is no find of the file's.
        {ImportKpCsv_ReadBytes, kpHeader + "\r\n"},
        {ImportKpCsv_ReadBytes, kpHeader + "\r\n\r\n  \r\n"},
        {ImportCsv_ReadBytes, ownHeader},
        {ImportCsv_ReadBytes, "\xEF\xBB\xBF" + ownHeader + "\r\n\r\n"},
        {ImportIni_ReadBytes, ""},
        {ImportIni_ReadBytes, "Dear Anna,\r\nthe new router password is on the fridge.\r\n"},
        {ImportIni_ReadBytes, "[1]\r\nEntryType = 2\r\nName = skipped\r\n[wan]\r\nhost = a\r\n"},
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        RecordingSink sink;
        const ImportResult result = files[i].first(files[i].second, sink);
        EXPECT_EQ(result.Ok, 0);
        EXPECT_EQ(result.Caption, u"Warning");
        EXPECT_EQ(result.Text, u"The file holds no groups or entries: nothing was imported.");
        EXPECT_EQ(result.Icon, kIconWarning);
        EXPECT_TRUE(sink.groups.empty());
        EXPECT_TRUE(sink.entries.empty());
    }
}

}  // namespace
}  // namespace vlt::import
