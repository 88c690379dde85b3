/* A plugin whose load-time code does what a test asks of it. Built with TEST_HANG it never
 * returns from there, as a library that hangs when it is loaded. Otherwise, when
 * VLT_TEST_DESCRIPTORS names a file, it adds a line to that file with the descriptors open in the
 * process that loads it. */
#define _POSIX_C_SOURCE 200809L
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "PluginABI.h"

__attribute__((visibility("default"))) const VLT_Char* Plugin_GetSignature(void) {
    return VLT_PLUGIN_SIGNATURE;
}

__attribute__((constructor)) static void atLoad(void) {
#ifdef TEST_HANG
    for (;;) {
        pause();
    }
#else
    const char* list = getenv("VLT_TEST_DESCRIPTORS");
    DIR* open = list != NULL ? opendir("/proc/self/fd") : NULL;
    FILE* out = open != NULL ? fopen(list, "a") : NULL;
    if (out != NULL) {
        const int own[2] = {dirfd(open), fileno(out)};
        for (struct dirent* entry; (entry = readdir(open)) != NULL;) {
            const int fd = atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd != own[0] && fd != own[1]) {
                fprintf(out, "%d ", fd);
            }
        }
        fputc('\n', out);
        fclose(out);
    }
    if (open != NULL) {
        closedir(open);
    }
#endif
}
