// The bare program that the game's start is measured against: SDL2, a 540 x 960 window
// with an OpenGL 3.3 core context (OpenGL ES 3.0 where only that is offered), Dear ImGui
// with its SDL2 and OpenGL 3 backends, two frames with an ImGui window on them, and out
// (or, with "paced SECONDS", frames at 60 a second for that long first, with the processor
// time they took: what a program that leaves the processor alone costs).
// It reports the moments of StartMarks.h: main, first-frame (drawn, swapped and finished
// by the GPU), interactive (the same frame: nothing stands between it and a click), exit.
// Its window's size is set, so that its first frame shows the button: ImGui leaves a new
// window that sizes itself to its content off its first frame.

#include <SDL.h>
#include <SDL_opengl.h>

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdlib>
#include <string>

#include "bench/startup/StartMarks.h"

namespace {

SDL_GLContext OpenContext(SDL_Window*& window, const char*& glslVersion) {
    struct Kind {
        int profile, major, minor;
        const char* glsl;
    };
    const Kind kinds[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "#version 330 core"},
                          {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "#version 300 es"}};
    for (const Kind& kind : kinds) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) continue;
        if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
            glslVersion = kind.glsl;
            return context;
        }
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    return nullptr;
}

void DrawFrame(SDL_Window* window) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) ImGui_ImplSDL2_ProcessEvent(&event);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(40, 40), ImGuiCond_Once);
    ImGui::SetNextWindowSize(ImVec2(360, 120), ImGuiCond_Once);
    ImGui::Begin("Minimal");
    ImGui::Text("A bare SDL2 + OpenGL + Dear ImGui program");
    ImGui::Button("Play");
    ImGui::End();
    ImGui::Render();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.05f, 0.02f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(window);
    glFinish();
}

// Frames at 60 a second for `seconds`, each started on its beat (a frame that is late is
// followed at once), reporting the processor time they took and their span.
void RunPaced(SDL_Window* window, double seconds) {
    const Uint64 frequency = SDL_GetPerformanceFrequency(), period = frequency / 60;
    const long long cpuStart = startup::ProcessorNanoseconds(), wallStart = startup::MonotonicNanoseconds();
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 beat = start;
    while (static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency) < seconds) {
        DrawFrame(window);
        beat += period;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < beat) SDL_Delay(static_cast<Uint32>((beat - now) * 1000 / frequency));
        else beat = now;
    }
    startup::Report("idle-cpu", startup::ProcessorNanoseconds() - cpuStart);
    startup::Report("idle-wall", startup::MonotonicNanoseconds() - wallStart);
}

}  // namespace

// With "paced SECONDS", it also draws that long at 60 frames a second before it ends.
int main(int argc, char** argv) {
    startup::Mark("main");
    const double pacedSeconds = argc == 3 && std::string(argv[1]) == "paced" ? std::atof(argv[2]) : 0.0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal-window-program: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    const char* glslVersion = nullptr;
    SDL_GLContext context = OpenContext(window, glslVersion);
    if (!context) {
        std::fprintf(stderr, "minimal-window-program: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init(glslVersion);

    DrawFrame(window);
    startup::Mark("first-frame");
    startup::Mark("interactive");
    DrawFrame(window);
    if (pacedSeconds > 0.0) RunPaced(window, pacedSeconds);

    startup::Mark("exit");
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
