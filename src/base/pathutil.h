// Operations on slash-separated paths held in caller-owned buffers of
// DIRM_SIZE bytes: copy, join, parent, split from the end, and the search
// of a command name along PATH.
#pragma once

inline constexpr int DIRM_SIZE = 256;

// Copies source into destination (DIRM_SIZE bytes, cut); returns destination.
char *dirm_dup(const char *source, char *destination);
// Appends "/" (unless dir is empty or ends with "/") and the file name.
// Returns 0, or -1 when the result would not fit (dir unchanged).
int dirm_cat_file(char *dir, const char *file);
// Removes the last slash and what follows. 0, or -1 when the path had
// fewer than two characters or no slash (then it becomes empty).
int dirm_parent(char *path);
// Splits the path before its n-th slash from the end into head and tail
// (either may be null). Returns n; with fewer slashes the tail is the whole
// path, the head empty and the result the slashes found + 1; an empty
// path returns 0 and leaves both untouched.
int dirm_rsplit(const char *path, int n, char *head, char *tail);
// A name with a slash is kept; otherwise the first existing PATH
// directory + "/" + name replaces it. Returns name, or null when no PATH
// directory holds it.
char *dirm_full_from_path(char *name);
