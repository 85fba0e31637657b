// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

// Loads the plug-in named on its command line and exits with what the
// plug-in's entry point returns, or 2 when it cannot be loaded.

#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: plugin_host <plug-in>\n");
        return 2;
    }
    void* plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!plugin) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto* run = reinterpret_cast<int (*)()>(dlsym(plugin, "RunBoundBar"));
    if (!run) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    return run();
}
