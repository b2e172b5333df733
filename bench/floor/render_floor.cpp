// The render and window floors: the least a frame of the desktop game can cost on this GL. A
// bare GLFW window of the game's size and hints (540 x 960, GL 3.3 core, no multisampling, 24
// depth bits, vsync off) that per frame polls its events, clears colour and depth, draws one
// screen-filling quad through a one-line shader, finishes and swaps. tools/bench.sh times its
// frames (the render floor) and its process start to first swapped frame and peak resident set
// (the window floor) beside the game's own figures in the same run.
//
//   parkline_render_floor [--frames N] [--warmup N]
//
// Prints "render-floor frames=N frame_p50_ms=X frame_p95_ms=Y" on stdout after N timed frames
// (default 300, after 30 untimed ones). With PARKLINE_FRAME_STAMPS=1 it also prints, once the
// first frame is swapped and finished, the desktop loop's stamp line on stderr:
//   parkline: frame-stamp scene=Floor frame=0 realtime_ns=...
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GLFW/glfw3.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 pos;
void main() { gl_Position = vec4(pos, 0.5, 1.0); }
)";
const char* kFragment = R"(#version 330 core
out vec4 colour;
void main() { colour = vec4(0.35, 0.55, 0.75, 1.0); }
)";

GLuint Shader(GLenum kind, const char* text) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "render-floor: shader: %s\n", log);
        std::exit(1);
    }
    return s;
}

void Stamp() {
    glFinish();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::fprintf(stderr, "parkline: frame-stamp scene=Floor frame=0 realtime_ns=%lld\n",
                 (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, warmup = 30;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--warmup") && i + 1 < argc) warmup = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--frames N] [--warmup N]\n", argv[0]);
            return 2;
        }
    }
    const bool stamps = std::getenv("PARKLINE_FRAME_STAMPS") != nullptr;
    if (!glfwInit()) {
        std::fprintf(stderr, "render-floor: GLFW could not start (no display?)\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* window = glfwCreateWindow(540, 960, "floor", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "render-floor: no OpenGL 3.3 core window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);

    const GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_DEPTH_TEST);

    int w = 0, h = 0;
    glfwGetFramebufferSize(window, &w, &h);
    auto frame = [&] {
        glfwPollEvents();
        glViewport(0, 0, w, h);
        glClearColor(0.11f, 0.15f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
        glfwSwapBuffers(window);
    };
    frame();
    if (stamps) Stamp();
    for (int i = 1; i < warmup; ++i) frame();
    std::vector<double> ms;
    ms.reserve(frames > 0 ? frames : 0);
    for (int i = 0; i < frames; ++i) {
        const auto a = std::chrono::steady_clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(ms.begin(), ms.end());
    const double p50 = ms.empty() ? 0 : (ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2);
    const double p95 = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    std::printf("render-floor frames=%d frame_p50_ms=%.4f frame_p95_ms=%.4f width=%d height=%d\n", frames, p50, p95, w, h);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
