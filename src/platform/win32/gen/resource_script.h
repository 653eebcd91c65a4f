// The program's resource script, written from res/'s data at build time: dialog 102, icon
// 128, the alarm sound 131 of type "WAVE", the manifest and the version information.
// Plain C++, so it runs on the build machine.
#pragma once

#include <string>

#include "res/dialog_template.h"

namespace pelmar {

// The files the script names; windres reads them when it compiles the script.
struct ResourceFiles {
    std::string icon;
    std::string wave;
    std::string manifest;
};

struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};

// A text as a resource-script string literal: quoted, UTF-8 kept (the script declares its
// code page), quotes doubled and backslashes and control characters escaped.
std::string RcString(const std::string& utf8);

// The DIALOGEX statement of a template.
std::string DialogScript(const DialogTemplate& t);

// The whole script.
std::string ResourceScript(const DialogTemplate& t, const ResourceFiles& files,
                           const ProgramVersion& version);

}  // namespace pelmar
