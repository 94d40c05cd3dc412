// The hardcopy device table: the devices that can put a window on paper,
// built once at start-up and kept for the life of the process. Entry 1,
// the PostScript device, serves every print; entry 0 is the HPGL device.
#include "print/ps_device.h"
#include "print/ps_internal.h"

#include "base/sysutil.h"

HardcopyDevice hard_devices[2];
int hard_count = 0;

namespace {

void fill(HardcopyDevice &d, const char *name, HardcopyInitFn init, const char *spool, const char *file,
          const char *printer, float max_size, const char *title_font, float title_size,
          const char *axis_font, float axis_size)
{
    d.name = Ard_strdup(name);
    d.init = init;
    d.spool_format = Ard_strdup(spool);
    Ard_strlcpy(d.default_file, file);
    Ard_strlcpy(d.default_printer, printer);
    d.max_size = max_size;
    Ard_strlcpy(d.title_font, title_font);
    d.title_size = title_size;
    Ard_strlcpy(d.axis_font, axis_font);
    d.axis_size = axis_size;
}

}  // namespace

void STR_hard_devices()
{
    if (hard_count != 0)
        return;   // built once
    fill(hard_devices[HARD_HPGL], "HPGL", hpglInit, "lpr -P%s", "vellum.hpgl", "paper", 27.5f, "1", 14.0f, "1",
         12.0f);
    fill(hard_devices[HARD_PS], "Postscript", psInit, "lpr -P%s", "vellum.ps", "lp", 19.0f, "Times-Bold-iso",
         17.1f, "Times-Roman-iso", 10.2f);
    hard_count = 2;
}
