#pragma once
// Screen captures: the whole screen, as drawn, into a PNG file.
//
//   ScreenCapture::CaptureScreenshot("shots/title.png");
//
// The file is written at the end of the frame in which the request was made, once that
// frame has been drawn (a request from a routine that waits for the end of the frame
// still gets that frame's image). The image has the screen's size in pixels. A file that
// cannot be written is an error in the log; nothing else happens. Without a GPU
// (headless runs) the image is the first screen camera's background colour, else black.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ScreenCapture {
public:
    static void CaptureScreenshot(std::string path);
    static int PendingCount();

    // For the renderer: the paths requested so far, oldest first; they are taken.
    static std::vector<std::string> TakeRequests();
    // Drops requests (engine start).
    static void Reset();
    // Writes 8-bit RGBA pixels, rows bottom to top, as a PNG file; returns false (with
    // the reason in the log) when the file cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels);
};

}  // namespace engine
