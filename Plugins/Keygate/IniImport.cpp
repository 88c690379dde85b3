/*
 * Reads the exporter's INI text into the sink as groups and entries. The bytes are decoded once
 * into text, and any notes from decoding are kept for the result. IniSections then yields one
 * record at a time as views into that text. A record with entrytype 0 becomes a group, 1 an entry,
 * and any other type adds nothing. Text values pass through iniValue to undo the exporter's "\*"
 * escaping.
 */
#include "IniImport.h"

#include <vector>

#include "ImportFile.h"
#include "ImportText.h"
#include "IniSections.h"

namespace vlt::import {

namespace {

// The letters that may follow a backslash in an escaped value: a backslash itself, r for CR and n
// for LF.
bool isEscape(char16_t c) {
    return c == u'\\' || c == u'r' || c == u'n';
}

// What the exporter writes after "\*": no raw line break, and every backslash starts an escape.
bool isEscaped(std::u16string_view written) {
    // A value holding a raw CR or LF (a comment that ran on over lines) is not read as escaped.
    if (written.find_first_of(u"\r\n") != std::u16string_view::npos) {
        return false;
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == u'\\') {
            if (i + 1 >= written.size() || !isEscape(written[i + 1])) {
                return false;
            }
            // Steps over the escape letter, so "\\n" reads as one escaped backslash followed by a
            // plain n.
            ++i;
        }
    }
    return true;
}

}  // namespace

std::u16string iniValue(std::u16string_view written) {
    // Only a "\*" value whose rest is wholly escaped is decoded. For example, "\*a\tb" is returned
    // unchanged, prefix included, while "\*a\nb" becomes a, LF, b.
    if (!written.starts_with(u"\\*") || !isEscaped(written.substr(2))) {
        return std::u16string(written);
    }
    std::u16string out;
    // Each escape pair yields one character, so the output never outgrows the input.
    out.reserve(written.size());
    for (std::size_t i = 2; i < written.size(); ++i) {
        if (written[i] == u'\\') {
            // The index stays in range because isEscaped proved that a valid letter follows every
            // backslash.
            const char16_t c = written[++i];
            out += c == u'\\' ? u'\\' : c == u'r' ? u'\r' : u'\n';
        } else {
            out += written[i];
        }
    }
    return out;
}

namespace {

std::u16string textOf(const IniSection& s, std::u16string_view key) {
    return iniValue(s.text(key));
}

}  // namespace

ImportResult ImportIni_ReadBytes(std::string_view bytes, ImportSink& sink) {
    std::vector<std::u16string> notes;
    std::u16string text = importText(bytes, notes);
    WipeOnExit wipeText(text);
    // Both sections and s hold views into text, so text must stay alive and unchanged until the
    // loop ends.
    IniSections sections(text);
    IniSection s;
    bool found = false;
    while (sections.next(s)) {
        const std::int32_t type = s.number(u"entrytype");
        if (type == 0) {
            sink.addGroup(GroupRecord{textOf(s, u"name"), s.number(u"icon"), s.number(u"groupid"),
                                      s.number(u"depth")});
            found = true;
        } else if (type == 1) {
            EntryRecord e;
            e.ID = s.number(u"id");
            e.GroupID = s.number(u"groupid");
            e.GroupName = textOf(s, u"groupname");
            e.Account = textOf(s, u"account");
            e.User = textOf(s, u"user");
            e.Password = textOf(s, u"password");
            e.URL = textOf(s, u"url");
            e.Comment = textOf(s, u"comment");
            e.Expires = s.number(u"expires");
            e.CustomForeground = s.number(u"customforeground");
            e.ForegroundColor = s.number(u"foregroundcolor");
            e.CustomBackground = s.number(u"custombackground");
            e.BackgroundColor = s.number(u"backgroundcolor");
            e.CreationDate = s.number(u"creationdate");
            e.AccessDate = s.number(u"accessdate");
            e.ModificationDate = s.number(u"modificationdate");
            e.ExpirationDate = s.number(u"expirationdate");
            sink.addEntry(e);
            found = true;
        }
        // position() is the next record's start and the text's size after the last record, so
        // progress ends at text.size().
        sink.progressOf(sections.position(), text.size());
    }
    // Without one group or entry the decode notes are dropped and nothingFound is returned.
    return found ? importedWithNotes(notes) : nothingFound();
}

ImportResult ImportIni_ReadFile(const std::string& path, ImportSink& sink) {
    return importFileBytes(path, sink, ImportIni_ReadBytes);
}

}  // namespace vlt::import
