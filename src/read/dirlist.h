// Directories and file lists of data reading: the listing of a directory
// (ListDir, IsDirectory, the name filter), the current directory dirName
// and its moves, the directory stack that remembers a list position per
// directory, the multiple selection the apply loop works through, and the
// file LastDir of the user directory that carries the directory from one
// run to the next. Nothing here knows a widget: the read dialog's list and
// field handlers (app/read_dialog.h) call these and show the results.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Slots of the read dialog's listing: 2046 names, a marker and the end line.
inline constexpr int ARD_LIST_SLOTS = 2048;
// Most names kept in the multiple selection.
inline constexpr int ARD_MAX_SELECTION = 255;
// Most characters of dirName, its trailing "/" included.
inline constexpr int ARD_DIRNAME_MAX = 339;

inline constexpr const char *ARD_LIST_NOT_FOUND = "Directory Not Found";
inline constexpr const char *ARD_LIST_NO_FILES = "*****     No files     ******";
inline constexpr const char *ARD_LIST_TOO_MANY = "*****  Too many files   *****";
inline constexpr const char *ARD_LIST_END = "*                           *";
inline constexpr const char *ARD_SELECTION_BUSY = "Please wait we are loading files!!";

extern char fileFilter[341];             // name filter, "" for none
extern std::vector<std::string> ldirItems;   // the read dialog's listing
extern std::vector<std::string> EXTSEL;  // the multiple selection, names in dirName
extern int EXTSELNB;                     // EXTSEL's size, 0 to 255
extern int EXTSELBUSY;                   // 1 while the apply loop works through EXTSEL
extern int SCROLLEDLISTNB;               // shown list: 0 the first, 1 the second
extern int previous_cbs_position;        // list position of the last browse selection, -1 none

// 1 when dir + "/" + name opens as a directory (the joined path must fit
// 339 characters), else 0.
int IsDirectory(const char *dir, const char *name);

// Lists directory path into items (at most max entries; max >= 3): the
// names not beginning with ".", directories with a "/", sorted in byte
// order and reordered by the name filter, then the "Too many files" marker
// when more than max - 2 names were there, then the end line. A directory
// that does not open gives "Directory Not Found", an empty one "No files".
// path (pathSize bytes) is normalised first: trailing blanks are cut and a
// "/" is appended when it fits.
void ListDir(char *path, size_t pathSize, std::vector<std::string> &items, int max);
// Reorders the first n names by fileFilter: the matching names first, then
// the others, each group in its order; nothing when none matches. Runs of
// "*" in fileFilter are collapsed.
void Filter(std::vector<std::string> &items, size_t n);
// Whether name matches the filter (only "*" is special).
bool Ard_filter_match(const std::string &filter, const std::string &name);

// ---- The current directory -------------------------------------------------
// Each move sets dirName and answers true; a directory whose name, with its
// "/", would be longer than 339 characters is refused with a message and
// dirName stays (false).
// "Selection": the field's text ("/" when empty), trailing blanks cut, "/"
// completed.
bool Ard_dir_select(const char *field);
// "../": the field's text cut after the "/" before its last character; "/"
// when there is none.
bool Ard_dir_back(const char *field);
// "$home", "$cwd": the given directory ("/" completed when the list is made).
bool Ard_dir_set(const char *dir);
// A directory entry of the list (ending with "/") appended to dirName.
bool Ard_dir_enter(const char *entry);
// Joins dirName and a file name into path (size bytes); false, with a
// message, when it does not fit.
bool Ard_join_dirname(const char *name, char *path, size_t size);

// Lists dirName into ldirItems for the shown list: records the stack entry
// of its parent, lists (completing dirName's "/") and rewrites LastDir.
// Returns the list position to select afterwards (0 for none).
int Ard_list_dirname();

// Lists dirName again into ldirItems when its listing is no longer the one
// held there (a file was written or removed meanwhile): true then. Nothing
// else changes: no directory-stack entry, no LastDir.
bool Ard_relist_dirname();

// The directory stack: the position recorded for dir's parent takes the
// pending browse position; stack_set_dir gives dir's position, 0 for none.
void stack_new_dir(const char *dir);
int stack_set_dir(const char *dir);
void Ard_dirstack_reset();

// ---- LastDir and start-up ----------------------------------------------
// dirName becomes dirUser, then the first word of LastDir when it names a
// directory that fits dirName.
void ARD_read_maindir();
// Writes dirName to LastDir, without a line end (the user directory is
// made first when missing).
void ARD_write_maindir();
// Start-up: an empty listing and selection, dirName from the working
// directory when still empty (failure ends the program), then LastDir,
// and no name filter.
void Plot_listreadinit();

// ---- The multiple selection -----------------------------------------------
void clearEXTSEL();
// A selection made in a file list (the texts of the selected items, in
// order), as the list handler must carry it out.
struct ListSelection {
    enum Kind { Nothing, EnteredDirectory, Refused, Files } kind = Nothing;
    std::string field;   // Refused: the wait text; Files: the name or "%d selected files"
    int refused = -1;    // Refused: index of the item to deselect
};
// Carries out an extended selection: a single directory is entered (also
// while EXTSELBUSY); while busy anything else is refused; otherwise the
// file names (at most 255) become EXTSEL.
ListSelection Ard_select_items(const std::vector<std::string> &items);
// The file field's text asks to keep the multiple selection: it is one of
// its names, or the "%d selected files" text.
bool Ard_selection_keeps(const char *field);
