/* Takes a value of the other library as the host starts, so that the host
 * cannot run without it. */
#include <stdio.h>

int OtherLibraryValue(void);

static void __attribute__((constructor)) UseOther(void) { fprintf(stderr, "other library: %d\n", OtherLibraryValue()); }
