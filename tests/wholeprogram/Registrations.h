#pragma once
// The registrations of every library folder, in the programs' start-up order
// (generated at configure time from the folders' headers).

#include <vector>

struct TFolderRegistration {
    const char* Folder;
    const char* Name;
    void (*Run)();
};

const std::vector<TFolderRegistration>& FolderRegistrations();
