// The CSV readers take a field exactly as the file holds it, tell the user where they had to
// guess, keep an export in its own quoting when a line was added by hand, and read large files
// in bounded memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImportTestSupport.h"
#include "KeePassCsvImport.h"
#include "OwnCsvImport.h"
#include "common/Utf.h"

namespace vlt::import {
namespace {

using test::CountingSink;
using test::MemoryPeak;
using test::RecordingSink;
using test::utf16Le;
using Fields = std::vector<std::vector<std::u16string>>;

const std::string kKeePassHeader =
    "\"Account\",\"Login Name\",\"Password\",\"Web Site\",\"Comments\"\r\n";
const std::string kOwnHeader =
    "\"Group\",\"Account\",\"Login Name\",\"Password\",\"Comments\",\"Date\"\r\n";

Fields keePassFields(const RecordingSink& sink) {
    Fields fields;
    for (const EntryRecord& e : sink.entries) {
        fields.push_back({e.Account, e.User, e.Password, e.URL, e.Comment});
    }
    return fields;
}

Fields ownFields(const RecordingSink& sink) {
    Fields fields;
    for (const EntryRecord& e : sink.entries) {
        fields.push_back({e.GroupName, e.Account, e.User, e.Password, e.Comment});
    }
    return fields;
}

TEST(CsvFidelity, BlanksAroundUnquotedFieldsAreData) {
    RecordingSink keePass;
    const ImportResult kp = ImportKpCsv_ReadBytes(
        "Account,Login Name,Password,Web Site,Comments\n"
        "bank,bob, pa ss ,x,\n"
        " lead,trail ,  ,\" quoted \" , \"q\"\n"
        "\"q\",\" u \",\"p\",\"\",\"\"\n",
        keePass);
    EXPECT_EQ(kp.Text, u"File imported successfully!");
    EXPECT_EQ(keePassFields(keePass), (Fields{{u"bank", u"bob", u" pa ss ", u"x", u""},
                                              {u" lead", u"trail ", u"  ", u" quoted ", u"q"},
                                              {u"q", u" u ", u"p", u"", u""}}));

    RecordingSink own;
    const ImportResult result =
        ImportCsv_ReadBytes(kOwnHeader +
                                "G,bank, bob , pa ss ,c,2009/07/14 08:05:09\r\n"
                                "\"G\",\"a\",\" u \",\" p \",\"c\",\"2009/07/14 08:05:09\"\r\n",
                            own);
    EXPECT_EQ(result.Text, u"File imported successfully!");
    EXPECT_EQ(ownFields(own), (Fields{{u"G", u"bank", u" bob ", u" pa ss ", u"c"},
                                      {u"G", u"a", u" u ", u" p ", u"c"}}));
}

TEST(CsvFidelity, RecordsReadByGuessingAreNamedByLine) {
    // Line 3 has six fields; line 4 a stray quote that shifts its fields (and makes six); line 6
    // leaves a quote open that takes in the 1,000 records after it.
    std::string text = kKeePassHeader +
                       "\"a\",\"b\",\"c\",\"d\",\"e\"\r\n"
                       "\"a\",\"b\",\"c\",\"d\",\"e\",\"dropped\"\r\n"
                       "\"acct\",\"user\",\"pa\",ss\",\"url\",\"note\"\r\n"
                       "\"a\",\"b\",\"c\",\"d\",\"e\"\r\n"
                       "\"x\",\"y\",\"z\",\"w\",\"open";
    std::u16string swallowed = u"open";
    for (int i = 0; i < 1000; ++i) {
        text += "\r\na,b,c,d,e";
        swallowed += u"\r\na,b,c,d,e";
    }
    RecordingSink sink;
    const ImportResult result = ImportKpCsv_ReadBytes(text + "\r\n", sink);
    EXPECT_EQ(result.Ok, 1);
    EXPECT_EQ(result.Icon, kIconWarning);
    EXPECT_EQ(result.Text,
              u"File imported, but 2 records had more than 5 fields (lines 3, 4): the extra "
              u"fields were dropped; 2 records had quotes out of place (lines 4, 6-1006): their "
              u"fields may be split wrongly.");
    ASSERT_EQ(sink.entries.size(), 5u);  // imported as read
    EXPECT_EQ(keePassFields(sink)[2],
              (std::vector<std::u16string>{u"acct", u"user", u"pa", u"ss\"", u"url"}));
    EXPECT_EQ(keePassFields(sink)[4],
              (std::vector<std::u16string>{u"x", u"y", u"z", u"w", swallowed + u"\r\n"}));

    // The own layout: a record by the general rules with a stray quote, one of seven fields.
    RecordingSink own;
    const ImportResult ownResult =
        ImportCsv_ReadBytes(kOwnHeader +
                                "\"G\",\"a\",\"u\",\"p\",\"c\",\"2009/07/14 08:05:09\"\r\n"
                                "G,a,u,p\"q,c,2009/07/14 08:05:09\r\n"
                                "G,a,u,p,c,d,2009/07/14 08:05:09\r\n"
                                "G,a,u\r\n",
                            own);
    EXPECT_EQ(ownResult.Text,
              u"File imported, but 1 record was incomplete (line 5): its missing fields were "
              u"left empty; 1 record had more than 6 fields (line 4): the extra fields were "
              u"dropped; 1 record had a quote out of place (line 3): its fields may be split "
              u"wrongly.");
    EXPECT_EQ(ownFields(own), (Fields{{u"G", u"a", u"u", u"p", u"c"},
                                      {u"G", u"a", u"u", u"p\"q", u"c"},
                                      {u"G", u"a", u"u", u"p", u"c"},
                                      {u"G", u"a", u"u", u"", u""}}));
}

TEST(CsvFidelity, AHandTypedLineLeavesAnExportInItsQuoting) {
    const std::string exported = "\xEF\xBB\xBF" + kKeePassHeader +
                                 "\"Server\",\"admin\",\"C:\\\\temp\\\\pa\\\\ss\",\"\",\"\"\r\n";
    for (const std::string typed : {"\"Mail\",\"anna\",\"secret\",,\r\n", "typed,u,pw,,\r\n"}) {
        SCOPED_TRACE(typed);
        RecordingSink sink;
        const ImportResult result = ImportKpCsv_ReadBytes(exported + typed, sink);
        ASSERT_EQ(sink.entries.size(), 2u);
        EXPECT_EQ(sink.entries[0].Password, u"C:\\temp\\pa\\ss");
        // Not wholly the exporter's file: the record it reads differently is named.
        EXPECT_EQ(result.Text,
                  u"File imported, but 1 record would read differently as standard CSV (line 2): "
                  u"it was read with backslash escapes.");
    }

    // A standard CSV file, told by its doubled quote, names the records that could have been
    // written by the exporter and that backslash escapes would read differently; a lone backslash
    // or an unquoted one is no doubt, nor is a record with unquoted fields.
    RecordingSink sink;
    const ImportResult result = ImportKpCsv_ReadBytes(
        "Account,Login Name,Password,Web Site,Comments\r\n"
        "\"a\"\"b\",u,p,,\r\n"
        "\"srv\",\"\\\\\\\\nas\",\"p\",\"\",\"\"\r\n"
        "c,\"C:\\x\",\\\\x,,\r\n"
        "srv,\"\\\\\\\\nas\",p,,\r\n",
        sink);
    EXPECT_EQ(keePassFields(sink), (Fields{{u"a\"b", u"u", u"p", u"", u""},
                                           {u"srv", u"\\\\\\\\nas", u"p", u"", u""},
                                           {u"c", u"C:\\x", u"\\\\x", u"", u""},
                                           {u"srv", u"\\\\\\\\nas", u"p", u"", u""}}));
    EXPECT_EQ(result.Text,
              u"File imported, but 1 record would read differently with backslash escapes (line "
              u"3): it was read as standard CSV.");
}

TEST(CsvFidelity, AnUnquotedBrokenRecordNeverTakesTheRecordsAfterIt) {
    // Quoted only where a field needs it, as spreadsheets save it: a comment that goes on over
    // lines until its quote closes stays whole, while a comment's quote left open ends with its
    // line.
    std::string text =
        "Group,Account,Login Name,Password,Comments,Date\r\n"
        "G,multi,u,p,\"line one\r\nline, two\r\nend\",2009/07/14 08:05:09\r\n"
        "G,first,u,p,\"open,2009/07/14 08:05:09\r\n";
    for (int i = 0; i < 1000; ++i) {
        text += "G,a" + std::to_string(i) + ",u,p,,2009/07/14 08:05:09\r\n";
    }
    RecordingSink sink;
    const ImportResult result = ImportCsv_ReadBytes(text, sink);
    EXPECT_EQ(result.Text,
              u"File imported, but 1 record had a quote out of place (line 5): its fields may be "
              u"split wrongly.");
    ASSERT_EQ(sink.entries.size(), 1002u);
    const Fields fields = ownFields(sink);
    EXPECT_EQ(fields[0], (std::vector<std::u16string>{u"G", u"multi", u"u", u"p",
                                                      u"line one\r\nline, two\r\nend"}));
    EXPECT_EQ(fields[1], (std::vector<std::u16string>{u"G", u"first", u"u", u"p",
                                                      u"open,2009/07/14 08:05:09"}));
    EXPECT_EQ(fields[2], (std::vector<std::u16string>{u"G", u"a0", u"u", u"p", u""}));
    EXPECT_EQ(fields[1001], (std::vector<std::u16string>{u"G", u"a999", u"u", u"p", u""}));
}

TEST(CsvFidelity, OnlyAFieldThatHoldsSomethingIsDroppedPastTheLayout) {
    RecordingSink keePass;
    const ImportResult kp = ImportKpCsv_ReadBytes(
        "Account,Login Name,Password,Web Site,Comments\r\n"
        "a,u,p,w,c,\r\n"
        "\"a\",\"u\",\"p\",\"w\",\"c\",\"\",\"\"\r\n"
        "a,u,p,w,c,,lost\r\n",
        keePass);
    EXPECT_EQ(kp.Text,
              u"File imported, but 1 record had more than 5 fields (line 4): the extra fields "
              u"were dropped.");
    EXPECT_EQ(keePassFields(keePass), (Fields(3, {u"a", u"u", u"p", u"w", u"c"})));

    RecordingSink own;
    const ImportResult result =
        ImportCsv_ReadBytes(kOwnHeader + "G,a,u,p,c,2009/07/14 08:05:09,\r\nG,a,u,p,c,,\r\n", own);
    EXPECT_EQ(result.Text, u"File imported successfully!");
    EXPECT_EQ(ownFields(own), (Fields(2, {u"G", u"a", u"u", u"p", u"c"})));
}

TEST(CsvFidelity, ARecordIsNamedByItsLinesInEveryNote) {
    // A last field left open in the exporter's form, and a short record over two lines.
    RecordingSink keePass;
    const ImportResult kp = ImportKpCsv_ReadBytes(
        kKeePassHeader + "\"a\",\"b\",\"c\",\"d\",\"e\",\"extra\r\nmore\r\n", keePass);
    EXPECT_EQ(kp.Text,
              u"File imported, but 1 record had more than 5 fields (lines 2-3): the extra fields "
              u"were dropped; 1 record had a quote out of place (lines 2-3): its fields may be "
              u"split wrongly.");
    EXPECT_EQ(keePass.entries.size(), 1u);

    RecordingSink own;
    const ImportResult result = ImportCsv_ReadBytes(
        kOwnHeader + "G,a,\"u\r\nv\"\r\nG,b,u,p,c,2009/07/14 08:05:09\r\n", own);
    EXPECT_EQ(result.Text,
              u"File imported, but 1 record was incomplete (lines 2-3): its missing fields were "
              u"left empty.");
    EXPECT_EQ(ownFields(own),
              (Fields{{u"G", u"a", u"u\r\nv", u"", u""}, {u"G", u"b", u"u", u"p", u"c"}}));
}

TEST(CsvFidelity, LargeFilesAreReadInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own bookkeeping outweighs what is measured";
#endif
    // Two million empty records (12 MB, 24 MB as text): the readers hold a record at a time.
    constexpr std::size_t kRecords = 2'000'000;
    std::string body;
    for (std::size_t i = 0; i < kRecords; ++i) {
        body += ",,,,,\r\n";
    }
    const std::string keePass = "Account,Login Name,Password,Web Site,Comments\r\n" + body;
    const std::string own = "Group,Account,Login Name,Password,Comments,Date\r\n" + body;
    const std::string wrong = "Acount,Login,Password,Web Site,Comments\r\n" + body;

    {
        CountingSink sink;
        const MemoryPeak peak;
        EXPECT_EQ(ImportKpCsv_ReadBytes(keePass, sink).Ok, 1);
        EXPECT_EQ(sink.entries, kRecords);
        EXPECT_LT(peak.grownKb(), 60'000);  // the text and little more
    }
    {
        CountingSink sink;
        const MemoryPeak peak;
        EXPECT_EQ(ImportCsv_ReadBytes(own, sink).Ok, 1);
        EXPECT_EQ(sink.entries, kRecords);
        EXPECT_LT(peak.grownKb(), 60'000);
    }
    {
        CountingSink sink;
        const MemoryPeak peak;
        EXPECT_EQ(ImportKpCsv_ReadBytes(wrong, sink).Ok, 0);
        EXPECT_EQ(ImportCsv_ReadBytes(wrong, sink).Ok, 0);
        EXPECT_LT(peak.grownKb(), 60'000);
    }
}

TEST(CsvFidelity, AFileOfAnotherKindIsRefusedBeforeItIsDecoded) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own bookkeeping outweighs what is measured";
#endif
    // A million records under another kind of header (21 MB, twice that as text), in UTF-8 and
    // in UTF-16LE after its mark; blank lines before the header hide nothing.
    std::string utf8 = "\r\n  \r\n\"Acount\",\"Login\",\"Password\",\"Web Site\",\"Comments\"\r\n";
    for (std::size_t i = 0; i < 1'000'000; ++i) {
        utf8 += "\"a\",\"b\",\"c\",\"d\",\"e\"\r\n";
    }
    const std::string utf16 = "\xFF\xFE" + utf16Le(u16(utf8));
    for (const std::string_view file : {std::string_view(utf8), std::string_view(utf16)}) {
        CountingSink sink;
        const MemoryPeak peak;
        EXPECT_EQ(ImportKpCsv_ReadBytes(file, sink).Ok, 0);
        EXPECT_EQ(ImportCsv_ReadBytes(file, sink).Ok, 0);
        EXPECT_EQ(sink.entries, 0u);
        EXPECT_LT(peak.grownKb(), 4'000);  // the first lines, not the file
    }
}

}  // namespace
}  // namespace vlt::import
