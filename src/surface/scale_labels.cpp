// Colour-scale label lists: the record side of the list grammar of
// model/scale_lists.h. A record owns its three 256-entry arrays, every
// text in them and its 64-byte format buffer; only the resets free them.
#include "surface/scale_labels.h"

#include "draw/graph.h"
#include "model/limits.h"
#include "model/scale_lists.h"
#include "surface/surface_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kFormatBuffer = 64;

// A non-null values array marks a record as filled. While it is null nothing here is freed or set
// back, a format stored earlier included.
void reset(ColourScaleLabels &l)
{
    if (!l.values)
        return;
    if (l.texts)
        for (int i = 0; i < ARD_SCALE_LABELS; ++i)
            std::free(l.texts[i]);
    std::free(l.texts);
    std::free(l.values);
    std::free(l.values2);
    std::free(l.format);
    // Nulling the pointers makes a second reset return at once and lets the next parse allocate
    // new arrays.
    l.texts = nullptr;
    l.values = l.values2 = nullptr;
    l.format = nullptr;
    l.shown = 0;
    l.count = 0;
    l.color_label = 3;
    l.position = 0;
    l.size_label = 1.0f;
    l.range_min = l.range_max = 0.0f;
}

}  // namespace

int Plot_annalzlvalues(ColourScaleLabels *l, char *text)
{
    if (!l || !text)
        return 0;
    if (!l->values) {
        // The arrays go into locals first, so a failed allocation leaves the record as it was.
        // Zeroed texts let reset free all 256 slots, since free accepts null.
        auto *values = static_cast<float *>(std::calloc(ARD_SCALE_LABELS, sizeof(float)));
        auto *values2 = static_cast<float *>(std::calloc(ARD_SCALE_LABELS, sizeof(float)));
        auto **texts = static_cast<char **>(std::calloc(ARD_SCALE_LABELS, sizeof(char *)));
        if (!values || !values2 || !texts) {
            std::free(values);
            std::free(values2);
            std::free(texts);
            return 0;
        }
        std::free(l->texts);   // a texts array without values is not kept
        l->values = values;
        l->values2 = values2;
        l->texts = texts;
    }
    int count = 0;
    anal_list_values(text, l->values, l->values2, l->texts, &count, ARD_SCALE_LABELS);
    l->count = count;
    return count;
}

void Ard_scale_set_format(ColourScaleLabels *l, const char *format)
{
    if (!l)
        return;
    if (!l->format) {
        l->format = static_cast<char *>(std::calloc(kFormatBuffer, 1));
        if (!l->format)
            return;
    }
    const char *src = format ? format : "";
    size_t n = std::strlen(src);
    // One byte is kept for the terminator: a 70-character format is cut to 63, and the zero lands
    // at index 63.
    if (n > kFormatBuffer - 1)
        n = kFormatBuffer - 1;
    std::memcpy(l->format, src, n);
    l->format[n] = 0;
}

void Ard_scale_keep_format(ColourScaleLabels *l, const char *format)
{
    if (!l)
        return;
    const char *src = format ? format : "";
    const size_t n = std::strlen(src);
    // The buffer's size is not recorded, only that it is at least 64 bytes. Up to 63 characters
    // therefore reuse it, while a longer text gets a new one: 100 characters take 101 bytes.
    if (!l->format || n >= kFormatBuffer) {
        char *buf = static_cast<char *>(std::calloc(std::max(n + 1, kFormatBuffer), 1));
        if (!buf)
            return;
        // The old buffer goes only once its replacement exists, so when memory runs out the
        // previous format stays.
        std::free(l->format);
        l->format = buf;
    }
    std::memcpy(l->format, src, n + 1);
}

void clear_color_lab(int w)
{
    if (Ard_valid_window(w))
        reset(GRAPH[w].bar_labels);
}

void clear_colorbox_lab(int w)
{
    // The boxed scale has its own record, so the bar's list is unaffected.
    if (Ard_valid_window(w))
        reset(GRAPH[w].box_labels);
}
