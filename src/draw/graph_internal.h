// Helpers shared by the window-record code of this folder.
#pragma once

#include "draw/graph.h"

// Frees annotation slot a of record g (text freed, kind 255); an extra
// axis first frees its patch (side 255, free labels freed).
void Ard_free_annotation(GraphWindow &g, Annotation &a);

// True for the kinds of an extra axis (5, 15, 25).
inline bool Ard_is_axis_kind(int kind) { return kind == 5 || kind == 15 || kind == 25; }
