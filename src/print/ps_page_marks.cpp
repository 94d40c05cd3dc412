// What the PostScript device writes on the paper itself: the page
// annotations of a page's closing pass, and the signature line and logo at
// the end of a plain page. Not built yet: nothing is written for them.
#include "print/ps_internal.h"

void PageDrawAnnotations(int join) { (void)join; }

void ps_signature_and_logo() {}
