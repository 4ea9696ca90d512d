/*
 * Queues the paths of requested screen captures and turns finished pixels into PNG files.
 * CaptureScreenshot appends to one process-wide list, which TakeRequests empties.
 */
#include "platform/render/ScreenCapture.h"

#include <stb/stb_image_write.h>

#include <utility>

#include "platform/core/Log.h"

namespace engine {
namespace {
std::vector<std::string>& Requests() {
    static std::vector<std::string> requests;
    return requests;
}
}  // namespace

void ScreenCapture::CaptureScreenshot(std::string path) { Requests().push_back(std::move(path)); }

int ScreenCapture::PendingCount() { return static_cast<int>(Requests().size()); }

// The exchange leaves an empty list behind, so a path requested after this call waits for the next
// one.
std::vector<std::string> ScreenCapture::TakeRequests() { return std::exchange(Requests(), {}); }

void ScreenCapture::Reset() { Requests().clear(); }

bool ScreenCapture::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels) {
    // The sizes are checked first, so no negative number reaches the casts.
    if (width < 1 || height < 1 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("Screen capture: no image to write to '{0}'", path);
        return false;
    }
    // PNG rows run top to bottom, ours bottom to top: start at the last row, step back.
    int stride = width * 4;
    // For 2 x 3 pixels the stride is 8: rows are read from bytes 16, 8 and 0.
    const std::uint8_t* lastRow = pixels.data() + static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(stride);
    if (!stbi_write_png(path.c_str(), width, height, 4, lastRow, -stride)) {
        Log::Error("Screen capture: cannot write '{0}'", path);
        return false;
    }
    return true;
}

}  // namespace engine
