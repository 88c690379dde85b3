#include "IniSections.h"

#include <bitset>
#include <iterator>
#include <optional>

#include "common/IniLines.h"
#include "common/IniNumber.h"

namespace vlt::import {

namespace {

// Every key the layout writes, groups' and entries' alike.
constexpr std::u16string_view kLayoutKeys[] = {
    u"entrytype",
    u"groupid",
    u"depth",
    u"name",
    u"icon",
    u"id",
    u"groupname",
    u"account",
    u"user",
    u"password",
    u"url",
    u"comment",
    u"expires",
    u"customforeground",
    u"foregroundcolor",
    u"custombackground",
    u"backgroundcolor",
    u"creationdate",
    u"accessdate",
    u"modificationdate",
    u"expirationdate",
};

// The keys of the layout one record has set so far, by their place in kLayoutKeys.
using SeenKeys = std::bitset<std::size(kLayoutKeys)>;

// Whether a key as written is the layout's key, letter case aside.
constexpr bool isKey(std::u16string_view written, std::u16string_view key) {
    if (written.size() != key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char16_t c = written[i];
        if ((c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c) != key[i]) {
            return false;
        }
    }
    return true;
}

// The place of a key in kLayoutKeys, or none.
constexpr std::optional<std::size_t> layoutKey(std::u16string_view key) {
    for (std::size_t k = 0; k < std::size(kLayoutKeys); ++k) {
        if (isKey(key, kLayoutKeys[k])) {
            return k;
        }
    }
    return std::nullopt;
}

constexpr std::size_t kCommentKey = *layoutKey(u"comment");
constexpr std::size_t kExpiresKey = *layoutKey(u"expires");

using Line = IniLine<char16_t>;

// The lines of the file, CR, LF and CR LF alike ending one, with the exporter's section lines:
// each read where it is needed, none held.
class ExportedLines {
  public:
    explicit ExportedLines(std::u16string_view text) : text_(text) {}

    bool atEnd(std::size_t at) const { return at >= text_.size(); }
    Line line(std::size_t at) const {
        return readIniLine(
            text_, at, IniSyntax{IniSyntax::LineEnds::CrOrLf, IniSyntax::SectionClose::AtLineEnd});
    }
    // Where the line after it starts.
    static std::size_t after(const Line& line) {
        return line.offset + line.text.size() + line.end.size();
    }
    // The key of the layout a key line sets, by its place in kLayoutKeys; none for other lines.
    static std::optional<std::size_t> key(const Line& line) {
        return line.kind == IniLineKind::Entry ? layoutKey(line.name) : std::nullopt;
    }
    // Whether it is a section line whose next line that is neither blank nor a comment sets a
    // key of the layout.
    bool startsRecord(const Line& line) const {
        if (line.kind != IniLineKind::Section) {
            return false;
        }
        for (std::size_t at = after(line); !atEnd(at);) {
            const Line next = this->line(at);
            if (next.kind != IniLineKind::Blank && next.kind != IniLineKind::Comment) {
                return key(next).has_value();
            }
            at = after(next);
        }
        return false;
    }
    // The text from `from` to the end of line `last`'s text, line ends included.
    std::u16string_view span(std::size_t from, const Line& last) const {
        return text_.substr(from, last.offset + last.text.size() - from);
    }
    // Where the value of a key line starts: after the "=" and the one blank the layout puts
    // there.
    static std::size_t valueStart(const Line& line) {
        return line.offset + line.text.size() - line.value.size() + (line.value.starts_with(u' '));
    }
    // The last line of the comment on the given line: the line before the next "Expires" key
    // line, or the comment's line itself when the next record starts (or the file ends) first.
    Line commentEnd(const Line& comment) const {
        Line last = comment;
        for (std::size_t at = after(comment); !atEnd(at);) {
            const Line next = line(at);
            if (startsRecord(next)) {
                break;
            }
            if (key(next) == kExpiresKey) {
                return last;
            }
            last = next;
            at = after(next);
        }
        return comment;
    }

  private:
    std::u16string_view text_;
};

}  // namespace

std::u16string_view IniSection::text(std::u16string_view key) const {
    for (const auto& [name, value] : keys) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

std::int32_t IniSection::number(std::u16string_view key) const {
    return IniNumber(text(key));
}

IniSections::IniSections(std::u16string_view text) : text_(text) {
    skipToRecord();
}

// Lines before the first record, and a section that starts no record with its lines, are passed
// over.
void IniSections::skipToRecord() {
    const ExportedLines lines(text_);
    while (!lines.atEnd(pos_)) {
        const Line line = lines.line(pos_);
        if (lines.startsRecord(line)) {
            return;
        }
        pos_ = ExportedLines::after(line);
    }
}

bool IniSections::next(IniSection& section) {
    section.keys.clear();
    const ExportedLines lines(text_);
    if (lines.atEnd(pos_)) {
        return false;
    }
    SeenKeys seen;
    std::size_t at = ExportedLines::after(lines.line(pos_));  // past the record's section line
    while (!lines.atEnd(at)) {
        const Line line = lines.line(at);
        if (line.kind == IniLineKind::Section) {
            break;
        }
        at = ExportedLines::after(line);
        const std::optional<std::size_t> k = ExportedLines::key(line);
        if (!k || seen.test(*k)) {
            continue;
        }
        seen.set(*k);
        const bool runsOn = *k == kCommentKey && !seen.test(kExpiresKey);
        const Line last = runsOn ? lines.commentEnd(line) : line;
        section.keys.emplace_back(kLayoutKeys[*k],
                                  lines.span(ExportedLines::valueStart(line), last));
        at = ExportedLines::after(last);
    }
    pos_ = at;
    skipToRecord();
    return true;
}

}  // namespace vlt::import
