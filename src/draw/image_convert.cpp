// Conversion of index data into X images (stand-in, see image_convert.h).
#include "draw/image_convert.h"

#include <cstdlib>

// STAND-IN(draw): builds the X image of the data for the display's depth
// and visual.
void LoadDirectImage(void *data, void *data2, void *data3, int, int, uint16_t *, uint16_t *, uint16_t *, int,
                     int *, XImage **image, int, Visual *, int, int release)
{
    if (image)
        *image = nullptr;
    if (release) {
        std::free(data);
        std::free(data2);
        std::free(data3);
    }
}
