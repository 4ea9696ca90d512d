/*
 * Draws cameras, UI lists and Dear ImGui's overlay through OpenGL or OpenGL ES, and reads pixels
 * back. BeginFrame comes first: it records the screen size the other calls use and rebuilds the
 * GPU side after a lost context. DrawCamera resolves each item of a batch to a program, a mesh and
 * textures, which are created when first drawn and refreshed when the engine object's revision
 * moves on. DrawUi and DrawOverlay share one list drawer. They all share the State struct and
 * OpenGL's own bindings, so the order of binds matters throughout.
 */
#include "platform/render/GlRenderer.h"

#include <imgui.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/GpuContext.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderBatch.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {

// ---- GPU copies, keyed by the engine object's id (index and generation), so that a new
// object at the address of a destroyed one never finds the old copy.

std::uint64_t KeyOf(ObjectId id) { return (static_cast<std::uint64_t>(id.generation) << 32) | id.index; }
// The inverse of KeyOf: index 5 with generation 2 gives the key 0x0000000200000005, whose low half
// is 5 and high half 2.
ObjectId IdOfKey(std::uint64_t key) { return {static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32)}; }

// A linked program with its uniform locations. A location of -1 means the shader has no such
// uniform; OpenGL ignores writes to it.
struct Program {
    GLuint id = 0;
    GLint model = -1, view = -1, projection = -1;
    std::vector<GLint> properties;  // one per shader property
    // Starts at 0, which no camera uses: DrawCamera raises its own stamp before comparing, so a
    // new program gets its matrices at first use.
    std::uint64_t cameraStamp = 0;  // whose view and projection it holds
};

// The texture's GPU copy, with the settings last sent to it. TextureFor compares these with the
// engine texture and sends just what differs; -1 marks a setting not yet sent, while an anisotropy
// of 1 is already OpenGL's default.
struct GpuTexture {
    GLuint id = 0;
    std::uint64_t revision = 0;
    int width = 0, height = 0;
    int wrap = -1, filter = -1;
    float anisotropy = 1.0f;
    bool mipMaps = false;
    bool solidWhite = false;  // its solid-white point holds: shapes that sample only there need not read it
    Vector2 solidWhiteUv{0.0f};
};

// Whether a filtered sample at `uv` of the texture's full-size image reads only opaque
// white pixels (the four a bilinear sample weighs, wrapped or clamped as it draws).
bool SamplesWhiteAt(const Texture& texture, Vector2 uv) {
    // Both sizes must be above zero, or the clamp and the remainder below have no valid range.
    // TextureFor ensures it by returning early for empty textures.
    const int width = texture.Width(), height = texture.Height();
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    // Without the full-size pixels in memory nothing can be proved, and false merely means that
    // the shape is drawn with the sampling shader.
    if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
    // Pixel centres lie at half coordinates, hence the -0.5. In a texture 4 wide, u = 0.5 gives
    // 1.5 and so columns 1 and 2; u = 0 gives -0.5 and so columns -1 and 0, which `place` brings
    // back into range.
    const int left = static_cast<int>(std::floor(uv.x * static_cast<float>(width) - 0.5f));
    const int bottom = static_cast<int>(std::floor(uv.y * static_cast<float>(height) - 0.5f));
    auto place = [&](int at, int size) {
        if (texture.Wrap() == TextureWrap::Clamp) return std::clamp(at, 0, size - 1);
        // The remainder of a negative number is negative in C++, so the size is added once more:
        // for -1 in a size of 4, -1 + 4 = 3, the last column.
        return ((at % size) + size) % size;
    };
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            std::size_t at = (static_cast<std::size_t>(place(bottom + dy, height)) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(place(left + dx, width))) * 4;
            for (std::size_t c = 0; c < 4; ++c)
                if (pixels[at + c] != 255) return false;
        }
    return true;
}

// Anisotropic filtering: core in OpenGL 4.6, an extension before it and in WebGL 2.
constexpr GLenum TextureMaxAnisotropy = 0x84FE;
constexpr GLenum MaxTextureMaxAnisotropy = 0x84FF;

// The most samples the GPU takes along a slanted footprint; 1 where it cannot.
float MaxAnisotropyOfGpu(bool software) {
    // A software rasteriser pays dearly for it (Mesa's llvmpipe draws a run's frame in
    // 2.5 times the time, at any level), so there it is off unless asked for; the
    // environment's TUBE_RUNNER_ANISOTROPY=N caps it at N samples anywhere (1: off).
    float cap = software ? 1.0f : 16.0f;
    // Text that is no number reads as 0 and is raised to 1, so it turns the filtering off just as
    // "1" does.
    if (const char* asked = std::getenv("TUBE_RUNNER_ANISOTROPY")) cap = std::max(1.0f, static_cast<float>(std::atof(asked)));
    if (cap <= 1.0f) return 1.0f;
    // The core profile lists extensions one at a time by index; asking for them as one string is
    // an error there.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (!name) continue;
        // Desktop and ES drivers put GL_ in front of the name, WebGL does not.
        if (std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0 || std::strcmp(name, "GL_ARB_texture_filter_anisotropic") == 0 ||
            std::strcmp(name, "EXT_texture_filter_anisotropic") == 0) {
            GLfloat most = 1.0f;
            glGetFloatv(MaxTextureMaxAnisotropy, &most);
            // A GPU offering 16 with a cap of 4 gives 4. The cap is above 1 here because of the
            // early return, so the clamp's range is valid.
            return std::clamp(most, 1.0f, cap);
        }
    }
    // With a limit of 1, a texture that asks for 1 or more matches what GpuTexture starts with,
    // and TextureFor does not send a parameter the driver does not know.
    return 1.0f;
}

// One mesh's vertex array and buffers. An indexCount of 0 means there is nothing to draw, either
// because the mesh is empty or because MeshFor rejected this revision.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t revision = 0;
    int indexCount = 0;
};

// A render texture's framebuffer with its colour texture and depth buffer. Without depth bits,
// `depth` stays 0, a name the delete calls ignore.
struct GpuTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0, depthBits = 0;
};

// The sources carry no version line, because LinkProgram puts the header in front and GLSL wants
// the version first. The locations must match SetUiVertexLayout. u_FlipV is 0 or 1: with 1, a v of
// 0.25 becomes 0.75.
constexpr std::string_view UiVertexSource = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_Projection;
uniform float u_FlipV;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = vec2(a_Uv.x, mix(a_Uv.y, 1.0 - a_Uv.y, u_FlipV));
    v_Color = a_Color;
    gl_Position = u_Projection * vec4(a_Position, 0.0, 1.0);
}
)";

constexpr std::string_view UiFragmentSource = R"(
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_Uv) * v_Color;
}
)";

// The same for shapes that sample only a texture's white point: white times the colour.
constexpr std::string_view UiSolidFragmentSource = R"(
in vec2 v_Uv;
in vec4 v_Color;
layout(location = 0) out vec4 o_Color;
void main() {
    o_Color = v_Color;
}
)";

// How the driver tells of a shader stage or a program: whether it was built, and its log.
struct BuildReport {
    void (*status)(GLuint, GLenum, GLint*);
    void (*log)(GLuint, GLsizei, GLsizei*, GLchar*);
    void (*remove)(GLuint);
    GLenum built;      // the status that says whether it was built
    const char* verb;  // for the message: what it does not do
};
const BuildReport StageReport{glGetShaderiv, glGetShaderInfoLog, glDeleteShader, GL_COMPILE_STATUS, "compile"};
const BuildReport ProgramReport{glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, GL_LINK_STATUS, "link"};

// Returns `object` once it was built; otherwise deletes it and throws with the driver's log.
GLuint Built(GLuint object, const BuildReport& report, const std::string& name) {
    // Starts as 0, so a query that writes nothing counts as a failure.
    GLint built = 0;
    report.status(object, report.built, &built);
    if (built) return object;
    char log[2048] = {};
    GLsizei length = 0;
    report.log(object, sizeof log, &length, log);
    // The log goes away with the object, so it has to be read before this.
    report.remove(object);
    throw EngineError("The shader '" + name + "' does not " + report.verb + ": " + std::string(log, static_cast<std::size_t>(length)));
}

// Returns a compiled shader that the caller has to delete, or throws with the driver's log by way
// of Built.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return Built(shader, StageReport, name);
}

GLuint LinkProgram(const std::string& header, std::string_view vertex, std::string_view fragment, const std::string& name) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, header + std::string(vertex), name);
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, header + std::string(fragment), name);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; it is freed together with the program. Doing so
    // before the link is checked covers success and failure alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return Built(program, ProgramReport, name);
}

// Our vertex layout: position, uv, colour (RenderVertex).
void SetSceneVertexLayout() {
    // The vertex array and the vertex buffer must both be bound before this: each pointer call
    // stores the buffer bound at that moment in the vertex array.
    constexpr auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, uv)));
    glEnableVertexAttribArray(2);
    // Four bytes, normalised: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, color)));
}

// Dear ImGui's vertex layout, starting at vertex `first` of the bound buffer.
void SetUiVertexLayout(unsigned int first) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    // The start in bytes: with vertices of 20 bytes, first = 100 gives 2000. Index 0 then reads
    // vertex 100, which stands in for a base vertex, something OpenGL ES 3.0 draw calls do not
    // take.
    std::size_t base = static_cast<std::size_t>(first) * sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
}

}  // namespace

// ---- State

struct GlRenderer::State {
    // Whether the context is OpenGL ES (a browser's included), which decides the shader header.
    bool es = false;
    float maxAnisotropy = 1.0f;
    std::string description;
    std::string header;  // the version line (and precisions) in front of every source
    // Set by BeginFrame; the viewport, the UI's projection, the scissor boxes and the bounds of
    // screen reads come from it.
    Vector2Int screen{0, 0};

    // Keyed by the shader's address, unlike the maps below, so a shader has to stay where it is
    // while the renderer draws with it.
    std::unordered_map<const Shader*, Program> programs;
    std::unordered_map<const Shader*, Program> whitePrograms;  // for meshes without colours: WHITE_VERTICES
    Program ui;
    GLint uiFlip = -1;
    Program uiSolid;  // the UI's solid shapes
    GLint uiSolidFlip = -1;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTarget> targets;
    // Keys of the meshes already complained about: a mesh that changes but stays inconsistent is
    // logged once, not at each revision.
    std::vector<std::uint64_t> reportedBadMeshes;
    GLuint white = 0;
    // Refilled by each DrawCamera whose batch has vertices of its own; meshes have their own
    // buffers.
    GLuint dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    // Counts the cameras drawn. A program with another stamp still holds an earlier camera's
    // matrices.
    std::uint64_t cameraStamp = 0;
    // Working memory kept between calls, so that its capacity is reused; the contents mean nothing
    // after the call that filled them.
    std::vector<RenderVertex> meshScratch;
    std::vector<std::uint8_t> pixelScratch;
    bool reportedError = false;
    bool checkErrors = false;
    // The GpuContext generation that the GPU names in this struct belong to. When it falls behind,
    // BeginFrame makes everything again.
    std::uint64_t contextGeneration = 0;

    void CreateShared();
    void Recreate();
    Program& ProgramFor(const Shader& shader, bool whiteVertices);
    GLuint TextureFor(const Texture* texture);
    const GpuTexture* UploadedCopy(const Texture* texture) const;
    GpuMesh* MeshFor(const Mesh& mesh);
    GpuTarget& TargetFor(const RenderTexture& texture);
    void ApplyShaderState(const Shader& shader);
    void ApplyMaterial(const Program& program, const Shader& shader, const Material& material, const Texture* mainTexture);
    void DrawImGuiList(const ImDrawList& list, bool yDown, Vector2 origin, RenderStats& stats);
    void UseUiPrograms(const Matrix4& projection, float flipV);
};

// Needs a current context on this thread. The header must be settled before CreateShared, which
// compiles the UI's shaders with it.
GlRenderer::GlRenderer() : _state(std::make_unique<State>()) {
    State& s = *_state;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!version) throw EngineError("There is no current OpenGL context.");
    // OpenGL ES version strings begin with these nine characters, desktop ones with the number.
    // That is also why the description adds "OpenGL " on the desktop alone.
    s.es = std::strncmp(version, "OpenGL ES", 9) == 0;
    s.description = std::string(s.es ? "" : "OpenGL ") + version + " on " + (renderer ? renderer : "an unknown GPU");
    const std::string gpu = renderer ? renderer : "";
    const bool software = gpu.find("llvmpipe") != std::string::npos || gpu.find("softpipe") != std::string::npos ||
                          gpu.find("SwiftShader") != std::string::npos;
    s.maxAnisotropy = MaxAnisotropyOfGpu(software);
    // ES fragment shaders have no default precision for floats, so without these lines sources
    // that do not state one would not compile.
    s.header = s.es ? "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n" : "#version 330 core\n";
    // Taken now so that the first BeginFrame does not mistake the starting context for a new one.
    s.contextGeneration = GpuContext::Generation();
    s.checkErrors = ChecksErrors();
    s.CreateShared();
}

// What every frame draws with: a white texture for untextured draws, the buffers of the
// batches and the UI, the UI's shader.
void GlRenderer::State::CreateShared() {
    // White leaves the colour it is multiplied with unchanged, so untextured draws can use the
    // same shaders as textured ones.
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    glGenBuffers(1, &dynamicIbo);
    // The vertex array remembers the index buffer and the attribute pointers set while it is
    // bound. Drawing later needs only the vertex array; refilling the vertices needs the vertex
    // buffer bound as well, as that binding is not remembered.
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
    SetSceneVertexLayout();

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    SetUiVertexLayout(0);
    // Unbound so that a later index buffer binding does not end up in the UI's vertex array.
    glBindVertexArray(0);

    // Starts from an empty Program because Recreate runs this again, and locations of the old
    // program mean nothing in the new one.
    ui = Program{};
    ui.id = LinkProgram(header, UiVertexSource, UiFragmentSource, "UI");
    ui.projection = glGetUniformLocation(ui.id, "u_Projection");
    uiFlip = glGetUniformLocation(ui.id, "u_FlipV");
    glUseProgram(ui.id);
    // Uniform writes go to the program in use, hence the glUseProgram before it. The solid program
    // has no sampler and needs no such step.
    glUniform1i(glGetUniformLocation(ui.id, "_MainTex"), 0);
    uiSolid = Program{};
    uiSolid.id = LinkProgram(header, UiVertexSource, UiSolidFragmentSource, "UI solid");
    uiSolid.projection = glGetUniformLocation(uiSolid.id, "u_Projection");
    uiSolidFlip = glGetUniformLocation(uiSolid.id, "u_FlipV");
    glUseProgram(0);
}

// A new context (the old one was lost with everything in it): the GPU copies are made
// again as they are drawn, textures from their files or the pixels they keep, meshes from
// their vertices, shaders from their sources; render textures start cleared.
void GlRenderer::State::Recreate() {
    // The maps are emptied without delete calls: the names died with the old context, and in the
    // new one the same numbers may come to name other objects.
    programs.clear();
    whitePrograms.clear();
    textures.clear();
    meshes.clear();
    targets.clear();
    // May restart because the programs that held older stamps are gone too.
    cameraStamp = 0;
    reportedError = false;
    while (glGetError() != GL_NO_ERROR) {}  // the loss itself, reported by the old context
    // Overwrites the names of the white texture, the buffers and the UI programs. The header, the
    // description and the anisotropy limit stay as the constructor found them.
    CreateShared();
}

bool GlRenderer::ChecksErrors() {
#ifndef NDEBUG
    return true;
#else
    // Read once, at the first call; changing the variable afterwards has no effect, and a value
    // other than exactly "1" leaves the checks off.
    static const bool asked = [] {
        const char* value = std::getenv("TUBE_RUNNER_GL_CHECKS");
        return value && std::string_view(value) == "1";
    }();
    return asked;
#endif
}

// The context must still be current. Names that are 0, such as the depth buffer of a target
// without depth, are ignored by the delete calls.
GlRenderer::~GlRenderer() {
    State& s = *_state;
    for (auto& [shader, program] : s.programs) glDeleteProgram(program.id);
    for (auto& [shader, program] : s.whitePrograms) glDeleteProgram(program.id);
    glDeleteProgram(s.ui.id);
    glDeleteProgram(s.uiSolid.id);
    for (auto& [key, texture] : s.textures) glDeleteTextures(1, &texture.id);
    for (auto& [key, mesh] : s.meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ibo);
    }
    for (auto& [key, target] : s.targets) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
    }
    glDeleteTextures(1, &s.white);
    GLuint arrays[] = {s.dynamicVao, s.uiVao};
    glDeleteVertexArrays(2, arrays);
    GLuint buffers[] = {s.dynamicVbo, s.dynamicIbo, s.uiVbo, s.uiIbo};
    glDeleteBuffers(4, buffers);
}

std::string GlRenderer::Description() const { return _state->description; }

// ---- GPU copies

Program& GlRenderer::State::ProgramFor(const Shader& shader, bool whiteVertices) {
    // One shader can have two programs, built from the same source with or without WHITE_VERTICES.
    // They are separate entries, each with its own locations and camera stamp.
    auto& built = whiteVertices ? whitePrograms : programs;
    auto found = built.find(&shader);
    if (found != built.end()) return found->second;
    Program program;
    // The define follows the header, since the version line has to stay first.
    program.id = LinkProgram(whiteVertices ? header + "#define WHITE_VERTICES\n" : header, shader.VertexSource(),
                             shader.FragmentSource(), shader.Name());
    program.model = glGetUniformLocation(program.id, "u_Model");
    program.view = glGetUniformLocation(program.id, "u_View");
    program.projection = glGetUniformLocation(program.id, "u_Projection");
    // Setting the samplers below needs the program in use. It stays in use afterwards, which
    // DrawCamera copes with: a new program differs from its current one, so it binds and sets it
    // up anyway.
    glUseProgram(program.id);
    int unit = 0;
    for (const ShaderProperty& property : shader.Properties()) {
        GLint location = glGetUniformLocation(program.id, property.name.c_str());
        // Stored even when it is -1, so that entry i here belongs to entry i of the shader's
        // properties, as ApplyMaterial expects.
        program.properties.push_back(location);
        // Samplers keep their unit for good: the n-th texture property uses unit n.
        if (property.kind == ShaderPropertyKind::Texture) glUniform1i(location, unit++);
    }
    // An unordered_map keeps its elements in place as it grows, so DrawCamera can hold a pointer
    // to one program while others are added.
    return built.emplace(&shader, std::move(program)).first->second;
}

// Binds the texture to the active unit, first bringing its GPU copy up to date, and returns its
// name. Callers choose the unit beforehand. No texture, or one without pixels across or down,
// gives the white one.
GLuint GlRenderer::State::TextureFor(const Texture* texture) {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) {
        glBindTexture(GL_TEXTURE_2D, white);
        return white;
    }
    GpuTexture& gpu = textures[KeyOf(texture->Id())];
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    bool mipMaps = texture->MipMaps();
    // A switch of mipmapping counts as a change too, because the smaller levels must then be added
    // or left out.
    if (gpu.revision != texture->Revision() || gpu.mipMaps != mipMaps) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The smaller copies come from the texture (made on a background thread for
        // files): the driver's own mipmap generation would draw them, which a software
        // renderer pays for with a shader compile on the frame thread.
        const std::vector<Texture::MipLevel>* levels = mipMaps ? &texture->MipLevels() : nullptr;
        // Storage of the same shape is overwritten in place; otherwise it is allocated anew. A new
        // copy is 0 x 0 and so always takes the allocating path, as it must: glTexSubImage2D needs
        // existing storage.
        const bool sameSize = gpu.width == texture->Width() && gpu.height == texture->Height() && gpu.mipMaps == mipMaps;
        auto upload = [&](int level, int width, int height, const std::uint8_t* pixels) {
            if (sameSize) glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
            else glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        };
        upload(0, texture->Width(), texture->Height(), texture->Pixels().data());
        // The list leaves out the full-size image: an 8 x 8 texture with copies of 4, 2 and 1
        // pixels has a count of 3, uploaded as levels 1 to 3 from entries 0 to 2.
        const int levelCount = levels ? static_cast<int>(levels->size()) : 0;
        for (int level = 1; level <= levelCount; ++level) {
            const Texture::MipLevel& mip = (*levels)[static_cast<std::size_t>(level - 1)];
            upload(level, mip.width, mip.height, mip.pixels.data());
        }
        // Tells OpenGL where the chain ends. It otherwise expects levels down to 1 x 1, and a
        // mipmapped texture without them is incomplete and does not sample its image.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelCount);
        // Must come before ReleasePixels, as it reads them. Mipmapped textures are ruled out
        // because a smaller level blends in pixels from further around the point.
        gpu.solidWhite = !mipMaps && texture->HasSolidWhiteUv() && SamplesWhiteAt(*texture, texture->SolidWhiteUv());
        gpu.solidWhiteUv = texture->SolidWhiteUv();
        texture->ReleasePixels();  // the GPU has them now
        gpu.revision = texture->Revision();
        gpu.width = texture->Width();
        gpu.height = texture->Height();
        // The minifying filter depends on whether there are mipmaps, so it has to be sent again
        // below even if the texture's own filter is unchanged.
        if (gpu.mipMaps != mipMaps) gpu.filter = -1;
        gpu.mipMaps = mipMaps;
    }
    int wrap = static_cast<int>(texture->Wrap()), filter = static_cast<int>(texture->Filter());
    // Wrap and filter are stored in the texture object itself, so they survive rebinding and need
    // sending only when they change.
    if (gpu.wrap != wrap) {
        GLint mode = texture->Wrap() == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
        gpu.wrap = wrap;
    }
    if (gpu.filter != filter) {
        bool point = texture->Filter() == TextureFilter::Point;
        GLint minify = mipMaps ? (point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR) : (point ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        gpu.filter = filter;
    }
    // Anisotropy applies to mipmapped bilinear textures. Asking for 8 where the limit is 4 gives
    // 4; a texture switched to point filtering goes back to 1.
    const bool trilinear = mipMaps && texture->Filter() == TextureFilter::Bilinear;
    const float anisotropy = trilinear ? std::min(static_cast<float>(texture->Anisotropy()), maxAnisotropy) : 1.0f;
    if (gpu.anisotropy != anisotropy) {
        glTexParameterf(GL_TEXTURE_2D, TextureMaxAnisotropy, anisotropy);
        gpu.anisotropy = anisotropy;
    }
    return gpu.id;
}

// Looks up a copy without making or binding one. It returns null if the copy is absent or of an
// older revision, so solidWhite is trusted only for the pixels the GPU really holds.
const GpuTexture* GlRenderer::State::UploadedCopy(const Texture* texture) const {
    if (!texture) return nullptr;
    auto found = textures.find(KeyOf(texture->Id()));
    if (found == textures.end() || found->second.revision != texture->Revision()) return nullptr;
    return &found->second;
}

// Returns the mesh's GPU copy, uploading it when its revision changed, or null when there is
// nothing to draw. The pointer stays valid as other meshes are added, until the entry is erased.
GpuMesh* GlRenderer::State::MeshFor(const Mesh& mesh) {
    std::uint64_t key = KeyOf(mesh.Id());
    GpuMesh& gpu = meshes[key];
    if (gpu.revision == mesh.Revision()) return gpu.indexCount > 0 ? &gpu : nullptr;
    // Recorded before the checks, with a count of 0, so a rejected mesh is not examined again at
    // every draw, only once it changes.
    gpu.revision = mesh.Revision();
    gpu.indexCount = 0;

    const auto& positions = mesh.Positions();
    const auto& uvs = mesh.Uvs();
    const auto& colors = mesh.Colors();
    const auto& indices = mesh.Indices();
    bool consistent = (uvs.empty() || uvs.size() == positions.size()) && (colors.empty() || colors.size() == positions.size());
    // An index past the vertices would make the GPU read outside the buffer. With 4 positions,
    // indices 0 to 3 pass and 4 rejects the whole mesh.
    for (std::uint32_t index : indices) consistent = consistent && index < positions.size();
    if (!consistent) {
        if (std::find(reportedBadMeshes.begin(), reportedBadMeshes.end(), key) == reportedBadMeshes.end()) {
            reportedBadMeshes.push_back(key);
            Log::Error("The mesh '{0}' is not drawn: its UVs or colours do not match its positions, or an index names no vertex",
                       mesh.Name());
        }
        return nullptr;
    }
    // Weaves the separate arrays into one RenderVertex per position. Missing UVs become 0 and
    // missing colours opaque white, so the layout is the same for all meshes.
    meshScratch.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        meshScratch[i].position = positions[i];
        meshScratch[i].uv = uvs.empty() ? Vector2(0.0f) : uvs[i];
        meshScratch[i].color = colors.empty() ? 0xFFFFFFFFu : PackColor(colors[i]);
    }
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        SetSceneVertexLayout();
    }
    // Binding the vertex array also brings back its index buffer, so the second upload below
    // reaches this mesh's `ibo` without a bind of its own. The vertex buffer is not restored that
    // way and is bound explicitly.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshScratch.size() * sizeof(RenderVertex)), meshScratch.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<int>(indices.size());
    return gpu.indexCount > 0 ? &gpu : nullptr;
}

// Returns the framebuffer for a render texture, making it again when its size or depth changes,
// which loses what was drawn in it. Making one changes the framebuffer, viewport, scissor and
// clear colour, so callers set theirs afterwards.
GpuTarget& GlRenderer::State::TargetFor(const RenderTexture& texture) {
    GpuTarget& gpu = targets[KeyOf(texture.Id())];
    if (gpu.framebuffer && gpu.width == texture.Width() && gpu.height == texture.Height() && gpu.depthBits == texture.DepthBits())
        return gpu;
    if (gpu.framebuffer) {
        glDeleteFramebuffers(1, &gpu.framebuffer);
        glDeleteTextures(1, &gpu.color);
        glDeleteRenderbuffers(1, &gpu.depth);
        // Back to zeros, so that a target remade without depth does not keep the name of the
        // deleted depth buffer.
        gpu = GpuTarget{};
    }
    gpu.width = texture.Width();
    gpu.height = texture.Height();
    gpu.depthBits = texture.DepthBits();
    glGenFramebuffers(1, &gpu.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glGenTextures(1, &gpu.color);
    glBindTexture(GL_TEXTURE_2D, gpu.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture has none of.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color, 0);
    if (gpu.depthBits > 0) {
        glGenRenderbuffers(1, &gpu.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
        // 16 asks for 16 bits of depth; other values above zero get 24.
        glRenderbufferStorage(GL_RENDERBUFFER, gpu.depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, gpu.width, gpu.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("The render texture '{0}' ({1} x {2}) cannot be drawn into on this GPU", texture.Name(), gpu.width, gpu.height);
    // A new render texture starts transparent black, not with whatever memory it got.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, gpu.width, gpu.height);
    glClearColor(0, 0, 0, 0);
    // glClear obeys the depth mask, and the last shader drawn may have left depth writes off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return gpu;
}

// Frees the GPU side at once instead of waiting for FreeUnused. If the texture is drawn into or
// read again, TargetFor makes a new one, cleared.
void GlRenderer::Release(const RenderTexture& texture) {
    auto found = _state->targets.find(KeyOf(texture.Id()));
    if (found == _state->targets.end()) return;
    glDeleteFramebuffers(1, &found->second.framebuffer);
    glDeleteTextures(1, &found->second.color);
    glDeleteRenderbuffers(1, &found->second.depth);
    _state->targets.erase(found);
}

// Blocks until the GPU has carried out the commands given so far.
void GlRenderer::Finish() { glFinish(); }

// Deletes the copies whose engine object can no longer be found by its id. The GPU names are freed
// inside the predicate, which runs once per entry, just before the entry itself goes. Programs are
// not part of this sweep.
void GlRenderer::FreeUnused() {
    State& s = *_state;
    std::erase_if(s.textures, [](const auto& entry) {
        if (Object::Find(IdOfKey(entry.first))) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
    std::erase_if(s.meshes, [](const auto& entry) {
        if (Object::Find(IdOfKey(entry.first))) return false;
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vbo);
        glDeleteBuffers(1, &entry.second.ibo);
        return true;
    });
    std::erase_if(s.targets, [](const auto& entry) {
        if (Object::Find(IdOfKey(entry.first))) return false;
        glDeleteFramebuffers(1, &entry.second.framebuffer);
        glDeleteTextures(1, &entry.second.color);
        glDeleteRenderbuffers(1, &entry.second.depth);
        return true;
    });
}

// ---- Pipeline state

void GlRenderer::State::ApplyShaderState(const Shader& shader) {
    switch (shader.Blend()) {
        case BlendMode::Off: glDisable(GL_BLEND); break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that drawing over an opaque target leaves it opaque: a
            // source alpha of 0.5 over 1 gives 0.5 + 1 x 0.5 = 1, where the colour's factors would
            // give 0.25 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light to the colour and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    // Stays in force after the draw, which is why the code that clears turns depth writes on
    // first.
    glDepthMask(shader.DepthWrite() ? GL_TRUE : GL_FALSE);
    if (shader.Cull() == CullMode::Back) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
}

// Sends a material's values to `program`, which must already be in use. The locations are matched
// to the shader's properties by position.
void GlRenderer::State::ApplyMaterial(const Program& program, const Shader& shader, const Material& material,
                                      const Texture* mainTexture) {
    // Counts texture properties in the same order as ProgramFor did when it fixed the samplers'
    // units. If the two counted differently, samplers would read each other's textures.
    int unit = 0;
    const auto& properties = shader.Properties();
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const ShaderProperty& property = properties[i];
        GLint location = program.properties[i];
        switch (property.kind) {
            case ShaderPropertyKind::Texture: {
                // The draw item's own texture replaces the material's for _MainTex alone; other
                // texture properties still come from the material.
                const Texture* texture = mainTexture && property.name == "_MainTex" ? mainTexture : material.GetTexture(property.name);
                // The unit is chosen before TextureFor, which binds to whichever unit is active.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit++));
                TextureFor(texture);
                break;
            }
            case ShaderPropertyKind::Vector:
                if (location >= 0) glUniform4fv(location, 1, glm::value_ptr(material.GetVector(property.name)));
                break;
            case ShaderPropertyKind::Float:
                if (location >= 0) glUniform1f(location, material.GetFloat(property.name));
                break;
        }
    }
    // Unit 0 is what the UI samples from, and other code that binds textures expects it to be
    // active.
    glActiveTexture(GL_TEXTURE0);
}

// ---- Frames

void GlRenderer::BeginFrame(Vector2Int screenSize) {
    State& s = *_state;
    s.screen = screenSize;
    // While the context is still lost the old generation is kept, so the rebuild happens in the
    // first frame that has a working one.
    if (s.contextGeneration != GpuContext::Generation() && !GpuContext::Lost()) {
        s.contextGeneration = GpuContext::Generation();
        s.Recreate();
        Log::Info("The GPU's context was lost and is back: its textures, meshes and shaders are made again");
    }
    // glGetError waits for the GPU (in a browser, a round trip to its GPU process), so
    // only debug builds and tests ask it.
    if (!s.checkErrors || GpuContext::Lost()) return;
    // Asked at the start of a frame, so the error comes from commands issued earlier, typically in
    // the frame before.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR && !s.reportedError) {
        s.reportedError = true;
        Log::Warning("OpenGL reported error 0x{0:x} while drawing (reported once)", error);
    }
}

// Clears the whole screen, colour and depth. The scissor test and depth mask are reset first
// because glClear obeys both.
void GlRenderer::ClearScreen(Color color) {
    if (GpuContext::Lost()) return;  // nothing to draw with until the browser gives a new context
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _state->screen.x, _state->screen.y);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawCamera(const Camera& camera, const RenderBatch& batch, RenderStats& stats) {
    if (GpuContext::Lost()) return;  // nothing to draw with until the browser gives a new context
    State& s = *_state;
    ++stats.cameras;
    if (const RenderTexture* target = camera.TargetTexture()) glBindFramebuffer(GL_FRAMEBUFFER, s.TargetFor(*target).framebuffer);
    else glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Comes after TargetFor, which sets a viewport of its own when it makes a target.
    glViewport(0, 0, camera.PixelWidth(), camera.PixelHeight());
    glDisable(GL_SCISSOR_TEST);
    Color background = camera.BackgroundColor();
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, background.a);
    switch (camera.ClearFlags()) {
        case CameraClearFlags::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
        // Keeps the colours already there, so this camera draws on top of earlier ones without
        // being hidden by their depth.
        case CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    // Placed after the clear: a camera that sees nothing still clears its target and is still
    // counted.
    if (batch.Items().empty()) return;

    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a later item in the same plane is drawn over an earlier one.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    if (!batch.Vertices().empty()) {
        glBindVertexArray(s.dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.dynamicVbo);
        // Giving the buffer new contents as a whole lets the driver keep the old storage for draws
        // still using it, such as the previous camera's.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Vertices().size() * sizeof(RenderVertex)),
                     batch.Vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.Indices().size() * sizeof(std::uint32_t)),
                     batch.Indices().data(), GL_STREAM_DRAW);
    }

    // Two cameras sharing a shader get, say, stamps 1 and 2: the program still holding 1 receives
    // the second camera's matrices at its first use, and not again for this camera.
    ++s.cameraStamp;
    Matrix4 view = camera.DrawnWorldToCameraMatrix();
    Matrix4 projection = camera.ProjectionMatrix();
    // These remember what is set up already, so that neighbouring items with the same shader and
    // material skip the work. They start empty because other drawing may have changed the state in
    // between.
    const Program* current = nullptr;
    const Material* lastMaterial = nullptr;
    const Texture* lastTexture = nullptr;
    for (const DrawItem& item : batch.Items()) {
        const Shader& shader = item.material->GetShader();
        const GpuMesh* mesh = item.mesh ? s.MeshFor(*item.mesh) : nullptr;
        // The item names a mesh that has nothing to draw or was rejected. Going on would treat it
        // as part of the batch's own vertices.
        if (item.mesh && !mesh) continue;
        Program& program = s.ProgramFor(shader, item.mesh && item.mesh->Colors().empty());
        if (&program != current) {
            glUseProgram(program.id);
            s.ApplyShaderState(shader);
            if (program.cameraStamp != s.cameraStamp) {
                glUniformMatrix4fv(program.view, 1, GL_FALSE, glm::value_ptr(view));
                glUniformMatrix4fv(program.projection, 1, GL_FALSE, glm::value_ptr(projection));
                program.cameraStamp = s.cameraStamp;
            }
            current = &program;
            // Uniform values belong to a program, so the material must be applied again after a
            // switch, even if it is the same one.
            lastMaterial = nullptr;
        }
        if (item.material != lastMaterial || item.texture != lastTexture) {
            s.ApplyMaterial(program, shader, *item.material, item.texture);
            lastMaterial = item.material;
            lastTexture = item.texture;
        }
        glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(item.model));
        if (mesh) {
            // The part that shows (MeshRenderer), within what was uploaded.
            const int first = std::clamp(item.firstIndex, 0, mesh->indexCount);
            // Keeps the range inside the uploaded indices: with 36 uploaded, a start of 30 and a
            // count of 12, 6 are drawn.
            const int count = std::clamp(item.indexCount, 0, mesh->indexCount - first);
            glBindVertexArray(mesh->vao);
            // The last argument is an offset in bytes into the index buffer: index 30 starts at
            // byte 120.
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)));
            stats.triangles += count / 3;
        } else {
            // An item without a mesh is a range of the batch's own indices, uploaded before the
            // loop.
            glBindVertexArray(s.dynamicVao);
            glDrawElements(GL_TRIANGLES, item.indexCount, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(item.firstIndex) * sizeof(std::uint32_t)));
            stats.triangles += item.indexCount / 3;
        }
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    // The last shader may have turned depth writes off.
    glDepthMask(GL_TRUE);
}

// ---- UI and overlay

namespace {
// Whether every vertex of the command has the texture coordinate `uv`, so that every
// pixel it covers samples there.
bool SamplesOnlyAt(const ImDrawList& list, const ImDrawCmd& command, Vector2 uv) {
    // Indices count from the command's own first vertex, so both offsets are applied before
    // looking anything up.
    const ImDrawIdx* indices = list.IdxBuffer.Data + command.IdxOffset;
    const ImDrawVert* vertices = list.VtxBuffer.Data + command.VtxOffset;
    for (unsigned int i = 0; i < command.ElemCount; ++i) {
        const ImVec2& at = vertices[indices[i]].uv;
        // Compared exactly, on purpose: if all corners share one coordinate, interpolation gives
        // that coordinate everywhere, while a near match would still move across the shape.
        if (at.x != uv.x || at.y != uv.y) return false;
    }
    return true;
}

// Whether every vertex of the command is fully transparent: the UI blends by the source's
// alpha, which is the texture's times the interpolated vertex alpha, 0 at every pixel, so
// drawing it changes no pixel (a hidden panel's full-screen veil would cost a software
// renderer a pass over the whole screen).
bool DrawsNothing(const ImDrawList& list, const ImDrawCmd& command) {
    // Stops at the first vertex with any alpha, so commands that do show usually cost little here.
    const ImDrawIdx* indices = list.IdxBuffer.Data + command.IdxOffset;
    const ImDrawVert* vertices = list.VtxBuffer.Data + command.VtxOffset;
    for (unsigned int i = 0; i < command.ElemCount; ++i)
        if (vertices[indices[i]].col & IM_COL32_A_MASK) return false;
    return true;
}
}  // namespace

// Sets both UI programs up for a list and leaves the sampling one in use, which DrawImGuiList
// takes as its starting point.
void GlRenderer::State::UseUiPrograms(const Matrix4& projection, float flipV) {
    glUseProgram(uiSolid.id);
    glUniformMatrix4fv(uiSolid.projection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1f(uiSolidFlip, flipV);
    glUseProgram(ui.id);
    glUniformMatrix4fv(ui.projection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1f(uiFlip, flipV);
}

// Draws one list, command by command, with the state from BeginScreenOverlay and UseUiPrograms.
// `yDown` marks ImGui's own overlay, whose y runs downwards; `origin` is what to subtract from its
// clip rectangles to get screen positions.
void GlRenderer::State::DrawImGuiList(const ImDrawList& list, bool yDown, Vector2 origin, RenderStats& stats) {
    if (list.CmdBuffer.Size == 0 || list.VtxBuffer.Size == 0) return;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    // ImGui can be built with indices of 2 or 4 bytes, and the draw call must name the same size.
    constexpr GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    unsigned int layoutBase = 0;
    SetUiVertexLayout(0);
    bool solidBound = false;
    for (const ImDrawCmd& command : list.CmdBuffer) {
        // Callback commands are skipped, not run.
        if (command.UserCallback || command.ElemCount == 0 || DrawsNothing(list, command)) continue;
        // Clip rectangles are in the list's own coordinates; scissor boxes count from the bottom.
        float x0 = command.ClipRect.x - origin.x, x1 = command.ClipRect.z - origin.x;
        float y0 = command.ClipRect.y - origin.y, y1 = command.ClipRect.w - origin.y;
        // Turns the rectangle over: on a screen 600 high, y from 100 to 150 counted from the top
        // becomes 450 to 500 from the bottom. The old top is kept aside because y0 is overwritten
        // first.
        if (yDown) {
            float top = y0;
            y0 = static_cast<float>(screen.y) - y1;
            y1 = static_cast<float>(screen.y) - top;
        }
        x0 = std::max(x0, 0.0f);
        y0 = std::max(y0, 0.0f);
        x1 = std::min(x1, static_cast<float>(screen.x));
        y1 = std::min(y1, static_cast<float>(screen.y));
        // Nothing is left on the screen. It also keeps the sizes positive, as glScissor reports an
        // error for negative ones.
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
        // The attributes are pointed anew only when a command starts at another vertex. The list's
        // vertex buffer is still bound, as this requires.
        if (command.VtxOffset != layoutBase) {
            layoutBase = command.VtxOffset;
            SetUiVertexLayout(layoutBase);
        }
        const auto* texture = static_cast<const Texture*>(command.TextureId);
        // Comes before UploadedCopy, because the upload is what works out whether the white point
        // holds.
        TextureFor(texture);
        // The overlay's coordinates are the other way up; it draws little, and always sampled.
        const GpuTexture* copy = yDown ? nullptr : UploadedCopy(texture);
        const bool solid = copy && copy->solidWhite && SamplesOnlyAt(list, command, copy->solidWhiteUv);
        // The programs are swapped only where solid and sampled commands meet, not at each
        // command.
        if (solid != solidBound) {
            glUseProgram(solid ? uiSolid.id : ui.id);
            solidBound = solid;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), indexType,
                       reinterpret_cast<void*>(static_cast<std::size_t>(command.IdxOffset) * sizeof(ImDrawIdx)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(command.ElemCount / 3);
    }
    if (layoutBase != 0) SetUiVertexLayout(0);
    // The next list of the same overlay starts out assuming that the sampling program is in use.
    if (solidBound) glUseProgram(ui.id);
}

namespace {
// Sets up flat drawing onto the screen: later shapes cover earlier ones, whatever the depth. The
// scissor test is switched on here, and DrawImGuiList sets the box for each command.
void BeginScreenOverlay(Vector2Int screen) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
}

void EndScreenOverlay() {
    // Left on, the last command's box would also limit what is drawn and cleared afterwards.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}
}  // namespace

void GlRenderer::DrawUi(const ImDrawList& list, RenderStats& stats) {
    if (GpuContext::Lost()) return;  // nothing to draw with until the browser gives a new context
    State& s = *_state;
    BeginScreenOverlay(s.screen);
    // One unit is one pixel, with y rising from the bottom-left corner as in OpenGL, so neither
    // the clip rectangles nor the texture coordinates need turning over.
    Matrix4 projection = glm::ortho(0.0f, static_cast<float>(s.screen.x), 0.0f, static_cast<float>(s.screen.y), -1.0f, 1.0f);
    s.UseUiPrograms(projection, 0.0f);
    s.DrawImGuiList(list, false, Vector2(0.0f), stats);
    EndScreenOverlay();
}

void GlRenderer::DrawOverlay(const ImDrawData& data, RenderStats& stats) {
    if (GpuContext::Lost()) return;  // nothing to draw with until the browser gives a new context
    State& s = *_state;
    if (data.CmdListsCount == 0) return;
    BeginScreenOverlay(s.screen);
    // ImGui's y points down from the top of its display; its atlas rows are stored top first,
    // ours bottom first, hence the flipped v.
    float left = data.DisplayPos.x, top = data.DisplayPos.y;
    // The bottom and top arguments are swapped, which makes y run downwards. Starting at
    // DisplayPos maps the display's corner to the screen's corner, and the origin passed below
    // does the same for the clip rectangles.
    Matrix4 projection = glm::ortho(left, left + data.DisplaySize.x, top + data.DisplaySize.y, top, -1.0f, 1.0f);
    s.UseUiPrograms(projection, 1.0f);
    for (int i = 0; i < data.CmdListsCount; ++i) s.DrawImGuiList(*data.CmdLists[i], true, Vector2(left, top), stats);
    EndScreenOverlay();
}

// ---- Reading back

std::vector<std::uint8_t> GlRenderer::ReadPixels(const RenderTexture* source, int x, int y, int width, int height) {
    // Returns width x height RGBA pixels, bottom row first, from a render texture or, with no
    // source, the screen. The result has the requested size even if the rectangle lies partly or
    // wholly outside; pixels not covered stay transparent black.
    State& s = *_state;
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (GpuContext::Lost()) return pixels;
    int sourceWidth = s.screen.x, sourceHeight = s.screen.y;
    if (source) {
        // A render texture that has not been drawn into yet gets its cleared target here, so it
        // reads as zeros.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.TargetFor(*source).framebuffer);
        sourceWidth = source->Width();
        sourceHeight = source->Height();
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    // Cuts the rectangle down to the source: x = -2 with a width of 5 gives x0 = 0 and x1 = 3, so
    // 3 columns are read.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + width, sourceWidth), y1 = std::min(y + height, sourceHeight);
    if (x1 > x0 && y1 > y0) {
        int w = x1 - x0, h = y1 - y0;
        s.pixelScratch.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        // Rows are packed without padding, which the row size used in the copy relies on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s.pixelScratch.data());
        std::size_t row = static_cast<std::size_t>(w) * 4;
        for (int r = 0; r < h; ++r) {
            // Where the row belongs in the full result. With x = -2, y = 0 and a width of 5, row 1
            // starts at (1 x 5 + 2) x 4 = byte 28, after the two columns that lie outside.
            std::size_t to = (static_cast<std::size_t>(y0 - y + r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0 - x)) * 4;
            std::memcpy(pixels.data() + to, s.pixelScratch.data() + static_cast<std::size_t>(r) * row, row);
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

}  // namespace engine
