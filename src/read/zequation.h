// The Z-equation option of surface reading: whether surface values are
// transformed by an equation in z (for example "log(z)*100"), the equation
// itself, and its file ZAlgebra in the per-user directory, which carries
// it from one run to the next.
#pragma once

struct ZComputed {
    int on;           // 1: surface values are transformed
    char *equation;   // malloc'd; null until one is loaded or stored
};
extern ZComputed ZCOMPUTED;

// Replaces the equation by a copy of text.
void Ard_zcomputed_store(const char *text);
// Writes the equation into ZAlgebra, replacing the file; nothing when there
// is none or the file does not open.
void save_ZCOMPUTED();
// Reads ZAlgebra whole (at most 4095 characters) as the equation; a missing
// file changes nothing.
void load_ZCOMPUTED();
