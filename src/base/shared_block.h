// Malloc'd blocks held by more than one record: a surface set's points and
// triangles, and the window mappings and work records that read them.
//
// Every record that points at such a block is one of its holders. A block
// is made with malloc and has one holder; ard_share adds one, ard_release
// drops one and frees the block with the last. A block that was never
// shared is freed by its first ard_release, so a record whose blocks may
// be shared frees them all through ard_release, never with std::free. The
// blocks are only ever replaced, never written once shared.
#pragma once

// Adds a holder to the malloc'd block p and returns p; null stays null.
void *ard_share_block(void *p);

template <typename T>
T *ard_share(T *p)
{
    return static_cast<T *>(ard_share_block(const_cast<void *>(static_cast<const void *>(p))));
}

// Drops one holder of p: the block is freed with its last holder. Null:
// nothing.
void ard_release(void *p);
