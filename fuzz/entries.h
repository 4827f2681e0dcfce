#pragma once
// One entry per parser of outside input (content markup, search expressions, source and
// help files), shared by the libFuzzer targets and the regression tests, which feed them
// every seed and every reproducer kept under fuzz/<target>/.
//
// An entry takes any bytes. It returns when the parser handled them soundly and aborts
// (through a sanitizer or check()) when it did not, so a fuzzer records the input.
// The entries need a QGuiApplication (layout, fonts, pictures) created by the caller.
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Topic markup: sanitised, set into a topic document, laid out and painted; the document
// may ask for nothing but the title's pictures.
void markup(const uint8_t* data, size_t size);
// Full-text expressions and keyword lookups over the sample base, with folding and word
// splitting: SQLite must never refuse what a reader types.
void search(const uint8_t* data, size_t size);
// The plain text of a topic's HTML.
void htmltext(const uint8_t* data, size_t size);
// A content source of talmora-mkbase, read, compiled and checked.
void mkbase(const uint8_t* data, size_t size);
// A help page of talmora-mkhelp, checked.
void mkhelp(const uint8_t* data, size_t size);
// A movie file of the movie player, read, then loaded, played and painted.
void flashmovie(const uint8_t* data, size_t size);
// An interactive piece ("talmora-piece/1") read with its files.
void piece(const uint8_t* data, size_t size);
// The parameter string of a template page read into fields and filled into a template.
void pageparams(const uint8_t* data, size_t size);
// A link command ("qz:cmd?nav=3") read, its items taken and their numbers converted.
void linkcommand(const uint8_t* data, size_t size);
// An archive file (*.qz) opened over the sample base, then saved and read again.
void archive(const uint8_t* data, size_t size);
// RTF read into a document, written again and read back unchanged.
void rtf(const uint8_t* data, size_t size);
// A dictionary pair (rows written by the dictionary writer, or the bytes of one of its two
// files) looked up by the lexicon, its definitions read by the RTF reader.
void lexicon(const uint8_t* data, size_t size);
// A settings file read by the settings reader; its values written again and read back.
void settings(const uint8_t* data, size_t size);
// A packed blob of a content base (postings, positions, vocabulary, anchors, a topic's
// frame; the first byte chooses) read by its decoder.
void baseblobs(const uint8_t* data, size_t size);
// The first bytes of a RIFF file (AVI, WAVE): the length its header declares, a file cut short.
void riffheader(const uint8_t* data, size_t size);

struct Target {
    const char* name; // the folder under fuzz/
    void (*run)(const uint8_t*, size_t);
};
inline constexpr Target kTargets[] = {
    {"markup", markup},
    {"search", search},
    {"htmltext", htmltext},
    {"mkbase", mkbase},
    {"mkhelp", mkhelp},
    {"flashmovie", flashmovie},
    {"piece", piece},
    {"pageparams", pageparams},
    {"linkcommand", linkcommand},
    {"archive", archive},
    {"rtf", rtf},
    {"lexicon", lexicon},
    {"settings", settings},
    {"baseblobs", baseblobs},
    {"riffheader", riffheader},
};

// Reports a broken promise of a parser and aborts, so the input is kept as a reproducer.
[[noreturn]] void fail(const char* target, const char* what);
inline void check(bool ok, const char* target, const char* what) {
    if (!ok)
        fail(target, what);
}

} // namespace fuzz
