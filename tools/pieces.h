// Cutting a file into pieces of at most 8192 bytes, each compressed on its
// own into a zlib stream (zlib's compress), for the build step that embeds
// the updater in the program.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ardeno_tools {

inline constexpr std::size_t kPieceSize = 8192;

struct Piece {
    std::vector<unsigned char> stream;   // the zlib stream
    unsigned long inflated = 0;          // length of the piece before compression
};

// The pieces of `bytes` in order; none for an empty input. Throws
// std::runtime_error when zlib fails.
std::vector<Piece> cut_and_compress(const std::vector<unsigned char> &bytes);

// C++ source defining ard_updater_pieces and ard_updater_piece_count (see
// src/setup/updater.h) for the pieces.
std::string pieces_source(const std::vector<Piece> &pieces);

}  // namespace ardeno_tools
