// Aliases and data blocks of the command language.
//
// With SetAlias, every text data file a reading command reads is searched
// for alias definitions ("@NAME value"), and "@NAME" words in the argument
// text of later commands are replaced by their values. Data blocks put data
// into the command text itself: the lines between a "DataBlock name" line
// and ">>" are copied to a temporary file before the main pass, and a
// reading command naming "DATABLOCK name" reads that file. Both live in one
// table for the duration of one command file or command block.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

// One row of the table. Aliases and data blocks use the rows independently:
// alias i lives in name and value of row i, data block j in block and path
// of row j. The table owns the strings and the block files (removed by
// Ftr_clear_alias).
struct AliasEntry {
    std::string name;   // alias word with its leading "@"
    std::string value;  // replacement text
    std::string block;  // data-block name: a lookup key only, never part of a path
    std::string path;   // the block's temporary file
};

inline constexpr int kAliasRows = 1024;

// The table of kAliasRows rows (index 0 .. kAliasRows - 1). Rows are made in
// blocks on first use, so that a run without aliases or data blocks neither
// builds nor touches the table; a row, once made, stays where it is.
class AliasTable {
public:
    AliasEntry &operator[](int i);

private:
    static constexpr int kBlockRows = 64;
    static_assert(kAliasRows % kBlockRows == 0);
    std::unique_ptr<AliasEntry[]> blocks_[kAliasRows / kBlockRows];
};

extern AliasTable alias;
extern int nbalias;  // at most kAliasRows - 1
extern int nbblock;  // at most kAliasRows

// Collects the alias definitions of a text data file into the table.
// Binary files are not searched; a file that does not exist is skipped.
void get_all_aliases(const char *path);

// Replaces the aliases in the text (longest name first; values are not
// searched again). False, with the text unchanged, when the result would
// be longer than kCommandLineMax characters.
bool Ftr_alias_name(std::string &text);

// The block pass: copies every data block of the text to a temporary file
// in a private directory and enters it in the table.
void Ftr_Get_file_read_block(std::FILE *fp);

// If name is "DATABLOCK blockname" and such a block exists, replaces name by
// the block's file; *rest then moves to the next double quote of text after it.
void check_block_file(std::string &name, const char *text, size_t *rest);

// The data block that a "DATABLOCK blockname" file name reads, as a
// command file holds it: the "DataBlock blockname <<" line, its lines and
// the closing ">>". Empty when no such block is held.
std::string Ftr_block_as_written(const std::string &name);

// Releases every alias and every data block (removing its file); both
// counts become 0.
void Ftr_clear_alias();
