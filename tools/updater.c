/* The updater that "Update Ardeno" writes out and starts. This program is
 * installed and updated through the system's package manager, so the
 * updater downloads nothing: it says so, naming the key and the directory
 * it was given, removes its own file and ends.
 * Arguments: key, installation directory, process id of the program. */
#include <stdio.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    const char *key = argc > 1 ? argv[1] : "";
    const char *dir = argc > 2 && argv[2][0] ? argv[2] : "(unknown directory)";
    printf("%s updater: the program in %s is updated through the system's package manager.\n", key, dir);
    fflush(stdout);
    if (argc > 0 && argv[0][0])
        unlink(argv[0]);
    return 0;
}
