// A plugin whose relocations the loader could not apply within the library: one that names a
// symbol past the end of the symbol table, or is to be written outside the library's segments,
// makes the loader read or write wherever that points, which faults in some starts and not in
// others. Such a file is refused from its headers before anything of it is mapped, at every load
// and at install, whatever its trial would say.
#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "LoadTrace.h"
#include "PluginFolder.h"
#include "ScriptedDesktop.h"
#include "TraceCapture.h"
#include "common/Utf.h"
#include "engine/vault/ID.h"
#include "host/Descriptor.h"
#include "host/ElfImage.h"
#include "host/PluginInstall.h"
#include "host/PluginList.h"

namespace vlt {
namespace {

using test::PluginFolder;

// The plugins that come with VLT.
const std::vector<std::string> kShipped = {
    "Commagate", "Commaleaf", "Dicebox", "Gaugebox", "Keygate",  "Keyleaf", "Oldcrate",
    "Peekpane",  "Plainleaf", "Rowgate", "Rowleaf",  "Tapboard", "Webleaf"};

std::string shipped(const std::string& name) {
    return std::string(VLT_TOOL_PLUGIN_DIR) + "/" + name + ".so";
}

// A built library's bytes, found by its section headers (which the loader never reads, so they
// tell the truth of the file however its dynamic section is damaged).
class Library {
  public:
    explicit Library(std::string bytes) : bytes_(std::move(bytes)) {
        header_ = get<Elf64_Ehdr>(0);
        symbols_ = section(".dynsym").sh_size / sizeof(Elf64_Sym);
    }

    std::uint64_t symbols() const { return symbols_; }
    Elf64_Shdr section(const std::string& name) const {
        const Elf64_Shdr names = sectionAt(header_.e_shstrndx);
        for (int i = 0; i < header_.e_shnum; ++i) {
            const Elf64_Shdr section = sectionAt(i);
            if (bytes_.c_str() + names.sh_offset + section.sh_name == name) {
                return section;
            }
        }
        ADD_FAILURE() << "no section " << name;
        return {};
    }
    // The file offset of relocation `index` of the section `name`.
    std::size_t relocation(const std::string& name, std::size_t index) const {
        const Elf64_Shdr table = section(name);
        EXPECT_LT(index, table.sh_size / sizeof(Elf64_Rela));
        return table.sh_offset + index * sizeof(Elf64_Rela);
    }
    // Where the last loadable segment ends in memory.
    Elf64_Addr end() const {
        Elf64_Addr end = 0;
        for (int i = 0; i < header_.e_phnum; ++i) {
            const auto segment = get<Elf64_Phdr>(header_.e_phoff + i * sizeof(Elf64_Phdr));
            if (segment.p_type == PT_LOAD) {
                end = std::max(end, segment.p_vaddr + segment.p_memsz);
            }
        }
        return end;
    }
    std::uint64_t symbolOf(std::size_t relocation) const {
        return ELF64_R_SYM(get<Elf64_Rela>(relocation).r_info);
    }
    void setSymbol(std::size_t relocation, std::uint64_t symbol) {
        auto entry = get<Elf64_Rela>(relocation);
        entry.r_info = ELF64_R_INFO(symbol, ELF64_R_TYPE(entry.r_info));
        put(relocation, entry);
    }
    void setOffset(std::size_t relocation, Elf64_Addr offset) {
        auto entry = get<Elf64_Rela>(relocation);
        entry.r_offset = offset;
        put(relocation, entry);
    }
    // Points the dynamic section's entry `tag` at `value`.
    void setDynamic(Elf64_Sxword tag, Elf64_Xword value) {
        const Elf64_Shdr dynamic = section(".dynamic");
        for (std::size_t at = dynamic.sh_offset; at < dynamic.sh_offset + dynamic.sh_size;
             at += sizeof(Elf64_Dyn)) {
            auto entry = get<Elf64_Dyn>(at);
            if (entry.d_tag == tag) {
                entry.d_un.d_val = value;
                put(at, entry);
                return;
            }
        }
        ADD_FAILURE() << "no dynamic entry " << tag;
    }
    char& operator[](std::size_t at) { return bytes_[at]; }
    const std::string& bytes() const { return bytes_; }

  private:
    template <class T>
    T get(std::size_t at) const {
        T value;
        std::memcpy(&value, bytes_.data() + at, sizeof value);
        return value;
    }
    template <class T>
    void put(std::size_t at, const T& value) {
        std::memcpy(bytes_.data() + at, &value, sizeof value);
    }
    Elf64_Shdr sectionAt(int index) const {
        return get<Elf64_Shdr>(header_.e_shoff + index * sizeof(Elf64_Shdr));
    }

    std::string bytes_;
    Elf64_Ehdr header_{};
    std::uint64_t symbols_ = 0;
};

std::u16string refusalOf(const std::string& path) {
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    EXPECT_TRUE(fd) << path;
    return elfImageRefusal(fd.get());
}

class PluginRelocations : public ::testing::Test {
  protected:
    PluginRelocations() {
        // No trial: a file refused from its headers never gets one, and a damaged file that got
        // past them would be refused for want of it, never loaded into the test.
        plugins.trial.program = folder.file("no-trial-program");
    }
    std::string write(const std::string& name, const Library& library) {
        test::writeFile(folder.file(name), library.bytes());
        return folder.file(name);
    }
    std::string reason(const std::string& path) {
        EXPECT_EQ(plugins.VLT_Plugin_Load(path), 0) << path;
        return test::refusalOf(trace.lines(), path);
    }

    const Library commaleaf{test::readFile(shipped("Commaleaf"))};
    PluginFolder folder;
    IdRegistry ids;
    test::TraceCapture trace;
    PluginList plugins{ids, trace.log()};
};

// Every relocation's symbol index must lie within the dynamic symbol table, in the table the
// loader relocates with first and in the one of the calls bound through the procedure table. One
// flipped bit can take an index past the table, into the names that follow it, which the loader
// would read as a symbol.
TEST_F(PluginRelocations, ASymbolIndexPastTheSymbolTableIsRefused) {
    ASSERT_GT(commaleaf.symbols(), 0u);
    Library pastEnd = commaleaf;
    pastEnd.setSymbol(pastEnd.relocation(".rela.plt", 3), commaleaf.symbols());
    Library flipped = commaleaf;
    // The first relocation naming a symbol, with one bit of its index flipped: the lowest that
    // takes it past the table.
    std::size_t named = flipped.relocation(".rela.dyn", 0);
    while (flipped.symbolOf(named) == 0) {
        named += sizeof(Elf64_Rela);
    }
    std::uint64_t bit = 1;
    while (bit < commaleaf.symbols()) {
        bit <<= 1;
    }
    flipped.setSymbol(named, flipped.symbolOf(named) ^ bit);
    Library last = commaleaf;
    last.setSymbol(last.relocation(".rela.plt", 3), commaleaf.symbols() - 1);

    const std::string plt = write("plt.so", pastEnd);
    const std::string dyn = write("dyn.so", flipped);
    EXPECT_EQ(reason(plt), "a relocation names a symbol past the symbol table");
    EXPECT_EQ(reason(dyn), "a relocation names a symbol past the symbol table");
    // The last symbol is one of the table's.
    EXPECT_EQ(refusalOf(write("last.so", last)), u"");

    // The install refuses it before its trial, and keeps nothing of it.
    PluginFolder installed;
    test::ScriptedDesktop desktop;
    desktop.openFileAnswers.push_back(fromUtf8(plt));
    EXPECT_EQ(VLT_Plugin_Install(plugins, desktop, installed.path(), [] {}), 1);
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_EQ(desktop.messages.back().text,
              u"The file you have chosen is not a valid DLL. Installation aborted.");
    EXPECT_EQ(test::filesIn(installed.path()), 0u);
    EXPECT_EQ(plugins.VLT_Plugin_Count(), 0);
}

// A library that hashes no symbol (it exports nothing) leaves the size of its symbol table to its
// section headers; without them no relocation may name a symbol.
TEST_F(PluginRelocations, WhereTheHashTableHashesNoSymbolTheSectionHeadersCount) {
    Library unhashed = commaleaf;
    const Elf64_Shdr hash = commaleaf.section(".gnu.hash");
    std::uint32_t words[3];
    std::memcpy(words, commaleaf.bytes().data() + hash.sh_offset, sizeof words);
    std::memset(&unhashed[hash.sh_offset + 16 + words[2] * sizeof(Elf64_Addr)], 0,
                words[0] * sizeof(std::uint32_t));
    Library pastEnd = unhashed;
    pastEnd.setSymbol(pastEnd.relocation(".rela.plt", 3), commaleaf.symbols());
    Library noSections = unhashed;
    const std::uint16_t none = 0;
    std::memcpy(&noSections[offsetof(Elf64_Ehdr, e_shnum)], &none, sizeof none);

    EXPECT_EQ(refusalOf(write("unhashed.so", unhashed)), u"");
    EXPECT_EQ(refusalOf(write("past.so", pastEnd)),
              u"a relocation names a symbol past the symbol table");
    EXPECT_EQ(refusalOf(write("bare.so", noSections)),
              u"a relocation names a symbol past the symbol table");
}

// Every relocation is written inside a loadable segment, all of its eight bytes, and every
// relocation table lies in the file's part of one.
TEST_F(PluginRelocations, ARelocationOrTableOutsideTheSegmentsIsRefused) {
    const Elf64_Addr end = commaleaf.end();
    Library past = commaleaf;
    past.setOffset(past.relocation(".rela.dyn", 0), end);
    Library straddling = commaleaf;
    straddling.setOffset(straddling.relocation(".rela.plt", 0), end - 4);
    Library lastWord = commaleaf;
    lastWord.setOffset(lastWord.relocation(".rela.plt", 0), end - 8);
    Library longTable = commaleaf;
    longTable.setDynamic(DT_PLTRELSZ, commaleaf.bytes().size());

    EXPECT_EQ(reason(write("past.so", past)), "a relocation lies outside the library's segments");
    EXPECT_EQ(reason(write("straddling.so", straddling)),
              "a relocation lies outside the library's segments");
    EXPECT_EQ(reason(write("table.so", longTable)), "its dynamic section is damaged");
    EXPECT_EQ(refusalOf(write("word.so", lastWord)), u"");
}

// The loader finds the dynamic section by its address: one moved past every loadable segment
// would be read from whatever lies there in the process.
TEST_F(PluginRelocations, ADynamicSectionOutsideTheSegmentsIsRefused) {
    Library moved = commaleaf;
    Elf64_Ehdr header;
    std::memcpy(&header, moved.bytes().data(), sizeof header);
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        char* at = &moved[header.e_phoff + i * sizeof(Elf64_Phdr)];
        std::memcpy(&segment, at, sizeof segment);
        if (segment.p_type == PT_DYNAMIC) {
            segment.p_vaddr = segment.p_paddr = commaleaf.end() + 0x100000;
            std::memcpy(at, &segment, sizeof segment);
        }
    }
    EXPECT_EQ(reason(write("moved.so", moved)), "its dynamic section is damaged");
}

// What comes with VLT passes.
TEST_F(PluginRelocations, EveryPluginThatComesWithVltPasses) {
    for (const std::string& name : kShipped) {
        EXPECT_EQ(refusalOf(shipped(name)), u"") << name;
    }
}

}  // namespace
}  // namespace vlt
