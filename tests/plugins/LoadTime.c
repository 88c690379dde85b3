/* A plugin whose load-time code does what a test asks of it. Built with TEST_HANG it never
 * returns from there, as a library that hangs when it is loaded, having started a process that
 * waits for ever when VLT_TEST_CHILD names a file, to which it adds that process's ID; built with
 * TEST_END it ends the process loading it, as a damaged library can. Otherwise, when
 * VLT_TEST_DESCRIPTORS names a file, it adds a line to that file with the descriptors open in the
 * process that loads it, and when VLT_TEST_PROCESS names one, a line with how that process was
 * started. */
#define _GNU_SOURCE
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "PluginABI.h"

__attribute__((visibility("default"))) const VLT_Char* Plugin_GetSignature(void) {
    return VLT_PLUGIN_SIGNATURE;
}

#if !defined(TEST_HANG) && !defined(TEST_END)
static void listDescriptors(const char* list) {
    DIR* open = opendir("/proc/self/fd");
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
}

/* The signals ignored and blocked (as /proc/self/status gives them), the core file limit, the
 * signal that the death of the parent sends, and where the standard output goes. */
static void describeProcess(const char* file) {
    char ignored[32] = "?";
    char blocked[32] = "?";
    FILE* status = fopen("/proc/self/status", "r");
    if (status != NULL) {
        char line[256];
        while (fgets(line, sizeof line, status) != NULL) {
            sscanf(line, "SigIgn: %31s", ignored);
            sscanf(line, "SigBlk: %31s", blocked);
        }
        fclose(status);
    }
    struct rlimit core;
    getrlimit(RLIMIT_CORE, &core);
    int death = -1;
    prctl(PR_GET_PDEATHSIG, &death);
    char output[256] = "";
    const ssize_t n = readlink("/proc/self/fd/1", output, sizeof output - 1);
    output[n > 0 ? n : 0] = '\0';
    FILE* out = fopen(file, "a");
    if (out != NULL) {
        fprintf(out, "ignored %s blocked %s core %llu death %d output %s\n", ignored, blocked,
                (unsigned long long)core.rlim_cur, death, output);
        fclose(out);
    }
}
#endif

__attribute__((constructor)) static void atLoad(void) {
#if defined(TEST_HANG)
    const char* child = getenv("VLT_TEST_CHILD");
    if (child != NULL) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (;;) {
                pause();
            }
        }
        FILE* out = fopen(child, "a");
        if (out != NULL) {
            fprintf(out, "%d\n", (int)pid);
            fclose(out);
        }
    }
    for (;;) {
        pause();
    }
#elif defined(TEST_END)
    _exit(3);
#else
    const char* list = getenv("VLT_TEST_DESCRIPTORS");
    if (list != NULL) {
        listDescriptors(list);
    }
    const char* process = getenv("VLT_TEST_PROCESS");
    if (process != NULL) {
        describeProcess(process);
    }
#endif
}
