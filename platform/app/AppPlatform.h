#pragma once
// What the application services leave to each platform: DesktopApplication.cpp and
// WebApplication.cpp, of which each build has its own. Those files also define the parts
// of Application that differ: Quit, SetMenuScene, Platform and EndProcess.

#include <string>
#include <vector>

#include "platform/app/AndroidBridge.h"

namespace engine::AppPlatform {

// Opens an address that Application::OpenUrl has let through: the desktop's opener, or
// a new tab of the browser. Returns whether the address was handed on.
bool Open(const std::string& url);

// A call that the game made on an Android object (AndroidBridge.h). Where the platform
// has a service of its own for it (the browser's vibration), the call is made there too.
void Forward(const std::string& target, const std::string& method, const std::vector<JavaArgument>& arguments);

}  // namespace engine::AppPlatform
