/* A host written in plain C, without Qt, that loads the plug-in, makes some
 * calls and leaves main with the plug-in still loaded (or unloads it first),
 * the way many hosts end.
 *
 *   exit_host PLUGIN CALLS [CONNECTION-TEXT-FILE]
 *
 * CALLS is a comma-separated list run in order:
 *   connect   DBSyncXE with the text of CONNECTION-TEXT-FILE
 *   modeless  Ex_F_RRastreabilidadeExpedicao(0): a modeless form left open
 *   libexit   LibExit
 *   unload    dlclose
 *   exit      exit(0) at once, instead of returning from main
 * A call that returns non-zero prints its LibLastError on stdout; the exit
 * status then is 3. A missing entry point or a failed dlopen gives 2. */

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char *readWholeFile(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return NULL;
    char *text = calloc(1, 65536);
    if (text && fread(text, 1, 65535, file) == 0 && ferror(file)) {
        free(text);
        text = NULL;
    }
    fclose(file);
    return text;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fputs("uso: exit_host PLUGIN CALLS [CONNECTION-TEXT-FILE]\n", stderr);
        return 2;
    }
    void *handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        printf("dlopen: %s\n", dlerror());
        return 2;
    }
    int (*dbSync)(const char *) = (int (*)(const char *))dlsym(handle, "DBSyncXE");
    int (*launch)(int) = (int (*)(int))dlsym(handle, "Ex_F_RRastreabilidadeExpedicao");
    void (*libExit)(void) = (void (*)(void))dlsym(handle, "LibExit");
    const char *(*lastError)(void) = (const char *(*)(void))dlsym(handle, "LibLastError");
    if (!dbSync || !launch || !libExit || !lastError) {
        puts("missing entry point");
        return 2;
    }
    char *text = argc > 3 ? readWholeFile(argv[3]) : NULL;
    int status = 0;
    char *calls = strdup(argv[2]);
    for (char *call = strtok(calls, ","); call; call = strtok(NULL, ",")) {
        int result = 0;
        if (strcmp(call, "connect") == 0) {
            result = dbSync(text ? text : "");
        } else if (strcmp(call, "modeless") == 0) {
            result = launch(0);
        } else if (strcmp(call, "libexit") == 0) {
            libExit();
        } else if (strcmp(call, "unload") == 0) {
            dlclose(handle);
        } else if (strcmp(call, "exit") == 0) {
            fflush(stdout);
            exit(status);
        } else {
            printf("unknown call %s\n", call);
            return 2;
        }
        if (result != 0) {
            printf("%s: %s\n", call, lastError());
            status = 3;
        }
    }
    free(calls);
    free(text);
    return status;
}
