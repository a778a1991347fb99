// The SDL window and OpenGL renderer, drawing real frames. Needs a display
// (tests/system/window_render.sh runs these under Xvfb); skipped without one.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/scene/Camera.h"
#include "platform/scene/ShapeRenderer.h"
#include "platform/ui/UiPainter.h"
#include "platform/sdl/gl/GlRenderer.h"
#include "platform/sdl/gl/GlUiPainter.h"
#include "platform/sdl/gl/HiddenFaces.h"
#include "platform/sdl/gl/ModelBakery.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/gl/ShapeBatch.h"
#include "platform/sdl/gl/Texture.h"
#include "platform/sdl/gl/UnitMeshes.h"
#include "platform/sdl/gl/Vignette.h"
#include "support/EngineFixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <nlohmann/json.hpp>
#pragma GCC diagnostic pop

namespace {

using namespace platform;

// The background of each camera that AddCamera makes, so a pixel near this colour is one that
// nothing was drawn over.
constexpr Color kSky{0.55f, 0.78f, 0.95f, 1};
constexpr Color kMagenta{1, 0, 1, 1};

// Asks only whether a variable is set; an empty value counts as set too.
bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// A screenshot read back from its file, four bytes a pixel without padding between rows. At does
// no range check, so x and yFromTop must lie inside the picture.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // top row first

  const std::uint8_t* At(int x, int yFromTop) const { return &rgba[(static_cast<std::size_t>(yFromTop) * width + x) * 4]; }
  // Compares red, green and blue and ignores alpha. Channels are rounded to bytes first: the sky's
  // red of 0.55 becomes 140, so the usual tolerance of 6 accepts 134 to 146.
  bool Near(int x, int yFromTop, const Color& color, int tolerance = 6) const {
    const std::uint8_t* p = At(x, yFromTop);
    const float channels[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c)
      if (std::abs(p[c] - static_cast<int>(channels[c] * 255 + 0.5f)) > tolerance) return false;
    return true;
  }
  int Count(const std::function<bool(const std::uint8_t*)>& test) const {
    int count = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) count += test(&rgba[i]) ? 1 : 0;
    return count;
  }
};

Picture LoadPng(const std::string& path) {
  Picture picture;
  int channels = 0;
  // The last argument makes stb return four channels whatever the file holds, which the size used
  // below relies on. The pixels belong to stb until they are freed, so they are copied first. A
  // file that cannot be decoded leaves rgba empty.
  stbi_uc* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4);
  if (!pixels) return picture;
  picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 4);
  stbi_image_free(pixels);
  return picture;
}

// Pixels whose largest channel differs by more than 2 levels of 255.
std::size_t DifferingPixels(const Picture& a, const Picture& b) {
  EXPECT_EQ(a.rgba.size(), b.rgba.size());
  std::size_t differing = 0;
  // Pictures of unequal size have already failed the expectation above; the shorter one bounds the
  // loop so that the comparison stays inside both. Alpha is not compared.
  for (std::size_t i = 0; i + 3 < std::min(a.rgba.size(), b.rgba.size()); i += 4) {
    int largest = 0;
    for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a.rgba[i + c] - b.rgba[i + c]));
    differing += largest > 2 ? 1 : 0;
  }
  return differing;
}

Shape Solid(Shape::Kind kind, Vector3 center, Vector3 size, Color color, float shininess = 0) {
  Shape shape;
  shape.kind = kind;
  shape.center = center;
  shape.size = size;
  shape.color = color;
  shape.shininess = shininess;
  return shape;
}

// A toy car: body, cabin and four wheels, its base at y = 0, front towards +z.
std::vector<Shape> CarShapes(const Color& paint) {
  // Tests rely on this order and number: shapes[0] is the body, shapes[1] the cabin, the wheels
  // follow, and an unbaked car counts as six instances. The wheels reach x = 0.85 + 0.15 = 1, past
  // the body's 0.9, and the cabin's roof is at 1.25 + 0.3 = 1.55; the bounds of the baked mesh are
  // checked against these.
  std::vector<Shape> shapes = {Solid(Shape::Kind::Box, {0, 0.65f, 0}, {1.8f, 0.7f, 4}, paint, 0.7f),
                               Solid(Shape::Kind::Box, {0, 1.25f, -0.2f}, {1.5f, 0.6f, 2}, {0.85f, 0.93f, 1, 1}, 0.9f)};
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.3f, 1.3f}) shapes.push_back(Solid(Shape::Kind::Wheel, {x, 0.35f, z}, {0.3f, 0.7f, 0.7f}, {0.2f, 0.2f, 0.22f, 1}));
  return shapes;
}

// The solids of every shipped vehicle, read from its template as the game's loader
// reads them (kind, centre, size, rotation in degrees, colour, shininess).
std::vector<std::vector<Shape>> ShippedVehicleShapes() {
  std::vector<std::vector<Shape>> models;
  const std::map<std::string, Shape::Kind> kinds = {{"Box", Shape::Kind::Box}, {"Cylinder", Shape::Kind::Cylinder},
                                                    {"Sphere", Shape::Kind::Sphere}, {"Cone", Shape::Kind::Cone},
                                                    {"Wheel", Shape::Kind::Wheel}};
  auto vector = [](const nlohmann::json& xyz) { return Vector3(xyz[0].get<float>(), xyz[1].get<float>(), xyz[2].get<float>()); };
  // The order of a directory's files is not specified, so a model's index may differ between
  // machines. A missing directory throws, and so does a kind that is not in the map above, which
  // fails the test instead of leaving a solid out.
  for (const auto& file : std::filesystem::directory_iterator(std::string(TOWNSPOT_DEFAULT_ASSETS) + "/templates/vehicles")) {
    const nlohmann::json object = nlohmann::json::parse(std::ifstream(file.path()))["object"];
    for (const nlohmann::json& component : object["components"]) {
      if (component["type"] != "ShapeRenderer") continue;
      // One model for each ShapeRenderer component, not for each file. The reference holds only
      // until the next emplace_back on models, which may move the vectors; it is taken anew for
      // each component.
      std::vector<Shape>& shapes = models.emplace_back();
      for (const nlohmann::json& solid : component["shapes"]) {
        const std::string hex = solid["color"];
        // Reads two hex digits starting at the given place; channels start at 1 because place 0
        // holds the # sign. For #e03030, channel(1) is 224 / 255 = 0.88.
        const auto channel = [&](int at) { return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255; };
        Shape& shape = shapes.emplace_back(Solid(kinds.at(solid["kind"]), vector(solid["center"]), vector(solid["size"]),
                                                 {channel(1), channel(3), channel(5), 1}, solid.value("shininess", 0.0f)));
        if (solid.contains("rotation")) shape.rotation = EulerDegrees(vector(solid["rotation"]));
      }
    }
  }
  return models;
}

// Gives a test a real window with a renderer hooked into the engine's render phase, so that Step
// runs a whole engine frame and draws it. Tests build a scene, step, then look at the renderer's
// counts or at a screenshot.
class WindowTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    WindowSettings settings;
    settings.vsync = false;
    window_ = std::make_unique<SdlWindow>(settings);
    renderer_ = std::make_unique<GlRenderer>(*window_);
    // The vignette would darken the corners and upset checks against plain colours; the tests that
    // are about it switch it on again.
    renderer_->SetVignette(false);
    // With no time limit a slow machine bakes as many models a frame as a fast one, so the number
    // of steps a test needs does not depend on speed. The limit on the number of models still
    // holds.
    renderer_->SetBakingPerFrame(std::chrono::microseconds::max());
    drawing_ = engine_.AddSystem(FramePhase::Render, *renderer_);
    EmptyScene();
  }
  void TearDown() override {
    // The engine must stop calling the renderer before it is destroyed, and the renderer must go
    // while its window and OpenGL context still exist. This also runs after a skipped SetUp, when
    // both pointers are still null.
    drawing_.Reset();
    renderer_.reset();
    window_.reset();
  }

  // Each call makes one object with one ShapeRenderer, so all the solids passed together can be
  // baked into one model and share one contact shadow. The returned object lets a test turn it or
  // reach its component.
  GameObject& AddSolids(const std::string& name, Vector3 position, std::vector<Shape> shapes, bool castsShadow = true) {
    GameObject& object = scene().CreateGameObject(name);
    object.transform().SetLocalPosition(position);
    auto& renderer = object.AddComponent<ShapeRenderer>();
    renderer.shapes = std::move(shapes);
    renderer.castsShadow = castsShadow;
    return object;
  }
  Camera& AddCamera(Vector3 position, float pitchDegrees) {
    GameObject& object = scene().CreateGameObject("Main Camera");
    object.SetTag("MainCamera");
    // A positive pitch looks down, towards +z: from (0, 24, -30) at 50 degrees the middle of the
    // view meets the ground near z = -30 + 24 / tan 50 = -10.
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(EulerDegrees({pitchDegrees, 0, 0}));
    Camera& camera = object.AddComponent<Camera>();
    camera.backgroundColor = kSky;
    return camera;
  }
  // Ground, a crossing of two roads, cars in four colours and a tree.
  void BuildTown() {
    AddSolids("Ground", {0, 0, 0}, {Solid(Shape::Kind::Box, {0, -0.05f, 0}, {44, 0.1f, 70}, {0.56f, 0.82f, 0.42f, 1})}, false);
    AddSolids("Road NS", {0, 0, 0}, {Solid(Shape::Kind::Box, {0, 0.025f, 0}, {7, 0.05f, 70}, {0.34f, 0.36f, 0.39f, 1})});
    // Its top lies at 0.055, just above the other road's 0.05. Where the two cross, from z = 2.5
    // to 9.5, tops at equal height would fight over the same depth and flicker.
    AddSolids("Road EW", {0, 0, 6}, {Solid(Shape::Kind::Box, {0, 0.03f, 0}, {44, 0.05f, 7}, {0.34f, 0.36f, 0.39f, 1})});
    const Color paints[] = {{0.95f, 0.25f, 0.25f, 1}, {0.2f, 0.45f, 0.95f, 1}, {1, 0.82f, 0.15f, 1}, {0.98f, 0.98f, 0.98f, 1}};
    // The cars alternate between x = -1.7 and 1.7, the two lanes of the road 7 wide, and stand at
    // z = -8, -1, 6 and 13, each 0.05 up, on the road's top.
    for (int i = 0; i < 4; ++i) AddSolids("Car", {-1.7f + 3.4f * (i % 2), 0.05f, -8.0f + 7.0f * i}, CarShapes(paints[i]));
    AddSolids("Tree", {8, 0, -4},
              {Solid(Shape::Kind::Cylinder, {0, 0.8f, 0}, {0.5f, 1.6f, 0.5f}, {0.55f, 0.38f, 0.24f, 1}),
               Solid(Shape::Kind::Sphere, {0, 2.6f, 0}, {2.6f, 2.6f, 2.6f}, {0.3f, 0.68f, 0.3f, 1}),
               Solid(Shape::Kind::Cone, {0, 4.1f, 0}, {1.4f, 1.6f, 1.4f}, {0.3f, 0.68f, 0.3f, 1})});
    AddCamera({0, 24, -30}, 50);
  }
  // Goes through the renderer's own file writer and back, so the checks cover the saved file too.
  // The name becomes the file's name: pictures compared in one test need names of their own.
  Picture Screenshot(const std::string& name) {
    const std::string path = std::string(TOWNSPOT_BINARY_DIR) + "/" + name + ".png";
    EXPECT_TRUE(renderer_->SaveScreenshot(path));
    return LoadPng(path);
  }

  // Declared in the order they depend on one another. Members are destroyed in reverse, so the
  // registration goes first and the window last here as well.
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  platform::SystemRegistration drawing_;
};

TEST_F(WindowTest, ATownSeenFromAboveShowsItsSkyRoadsAndEveryCarColour) {
  BuildTown();
  Step(3);
  const Picture shot = Screenshot("window_town");
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);

  EXPECT_TRUE(shot.Near(shot.width / 2, 2, kSky)) << "the sky shows above the town's far edge";
  // Wide ranges instead of exact colours, because light and shade change a paint from face to
  // face. The ranges still keep the paints apart: red needs green under 110, yellow needs it over
  // 140.
  auto reddish = [](const std::uint8_t* p) { return p[0] > 170 && p[1] < 110 && p[2] < 110; };
  auto bluish = [](const std::uint8_t* p) { return p[2] > 170 && p[0] < 110 && p[1] < 150; };
  auto yellowish = [](const std::uint8_t* p) { return p[0] > 170 && p[1] > 140 && p[2] < 90; };
  auto greenish = [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 170 && p[2] < 130; };
  auto greyish = [](const std::uint8_t* p) { return std::abs(p[0] - p[2]) < 25 && p[0] > 50 && p[0] < 140; };
  using Test = std::function<bool(const std::uint8_t*)>;
  const std::pair<const char*, Test> looks[] = {
      {"red car", reddish}, {"blue car", bluish}, {"yellow car", yellowish}, {"grass", greenish}, {"road", greyish}};
  for (const auto& [name, test] : looks)
    EXPECT_GT(shot.Count(test), 300) << name;

  std::set<int> colours;  // 4 bits a channel; a blank or broken frame has one or two
  // Packs the top four bits of each channel into one number, so small differences in shade do not
  // count as new colours. The sky, 140, 199, 242, becomes 8, 12, 15, or 0x8CF.
  for (std::size_t i = 0; i < shot.rgba.size(); i += 4)
    colours.insert((shot.rgba[i] >> 4) << 8 | (shot.rgba[i + 1] >> 4) << 4 | shot.rgba[i + 2] >> 4);
  EXPECT_GT(colours.size(), 40u);
}

TEST_F(WindowTest, DrawCallsStayTheSameFromTenToAThousandCars) {
  AddCamera({0, 60, -60}, 45);
  renderer_->SetCulling(false);  // every car counts, on screen or not
  // With level of detail on, distant wheels would move to a mesh of their own, and the number of
  // draw calls would depend on how far away the cars stand.
  renderer_->SetLevelOfDetail(false);
  struct Case {
    bool baking;
    std::size_t instancesPerCar;
    int drawCalls;
  };
  // Unbaked: boxes, wheels and shadows; baked: the car's one mesh and shadows.
  for (const Case c : {Case{false, 6, 3}, Case{true, 1, 2}}) {
    // The unbaked case has to come first: its frames use up the renderer's first one, in which
    // nothing is baked. All cars share one paint and so one model, which a single frame can bake.
    renderer_->SetBaking(c.baking);
    EmptyScene();
    AddCamera({0, 60, -60}, 45);
    auto drawCallsWith = [&](int cars) {
      // The scene holds the camera besides the cars, so objectCount() - 1 is the number of cars
      // there already. The call with 1000 adds only cars 10 to 999. Forty stand in a row: car 45
      // is in column 5 of row 1, at x = -22.5, z = -27.6.
      for (int i = static_cast<int>(scene().objectCount()) - 1; i < cars; ++i)
        AddSolids("Car", {static_cast<float>(i % 40) * 1.5f - 30, 0, static_cast<float>(i / 40) * 2.4f - 30},
                  CarShapes({0.9f, 0.3f, 0.2f, 1}));
      Step();
      return renderer_->lastFrameStats();
    };
    const RenderStats ten = drawCallsWith(10);
    const RenderStats thousand = drawCallsWith(1000);
    EXPECT_EQ(ten.shapeCount, 10 * c.instancesPerCar) << "baking " << c.baking;
    EXPECT_EQ(thousand.shapeCount, 1000 * c.instancesPerCar) << "baking " << c.baking;
    EXPECT_EQ(thousand.shadowCount, 1000u);
    // The real point of the test: a hundred times the cars only makes the instance lists longer,
    // it adds no draw call.
    EXPECT_EQ(ten.sceneDrawCalls, thousand.sceneDrawCalls);
    EXPECT_EQ(thousand.sceneDrawCalls, c.drawCalls) << "baking " << c.baking;
  }
}

// The first frame should show at once: it draws every solid unbaked (the same
// picture) and the bakery catches up a few models a frame from the next one.
TEST_F(WindowTest, BakingWaitsForTheFirstFrameThenComesAFewModelsAFrame) {
  AddCamera({0, 60, -60}, 45);
  renderer_->SetCulling(false);
  renderer_->SetLevelOfDetail(false);
  constexpr int kCars = 20;  // each of its own paint, so each its own model
  for (int i = 0; i < kCars; ++i)
    AddSolids("Car", {static_cast<float>(i) * 2.5f - 25, 0, 0}, CarShapes({0.04f * static_cast<float>(i), 0.3f, 0.2f, 1}));
  // Two boxes and four wheels a car, 120 in all. Each car baked takes five off the count: with
  // eight baked, 8 + 12 * 6 = 80 instances would be left, between the two bounds checked below.
  const std::size_t unbaked = kCars * 6;
  Step();
  EXPECT_EQ(renderer_->lastFrameStats().shapeCount, unbaked) << "the first frame bakes nothing";
  Step();
  const std::size_t second = renderer_->lastFrameStats().shapeCount;
  EXPECT_LT(second, unbaked) << "the second frame bakes some";
  EXPECT_GT(second, static_cast<std::size_t>(kCars)) << "but not all twenty at once";
  // Frames two to six together must bake all twenty models, so the limit for one frame may not
  // fall below four.
  Step(4);
  EXPECT_EQ(renderer_->lastFrameStats().shapeCount, static_cast<std::size_t>(kCars)) << "a few frames on, one instance a car";
}

TEST_F(WindowTest, AFrameWhoseCarsAreAllOffScreenSendsNoCar) {
  AddSolids("Ground", {0, 0, 0}, {Solid(Shape::Kind::Box, {0, -0.05f, 0}, {44, 0.1f, 70}, {0.56f, 0.82f, 0.42f, 1})}, false);
  AddCamera({0, 24, -30}, 50);
  // Behind the camera, far to either side and beyond the far end of the view.
  for (const Vector3 place : {Vector3(0, 0, -60), Vector3(-80, 0, 0), Vector3(80, 0, 10), Vector3(0, 0, 2000)})
    AddSolids("Car", place, CarShapes({0.9f, 0.3f, 0.2f, 1}));
  // The ground is a single solid and casts no shadow, so it accounts for the one instance and
  // leaves the shadow count at nought. A car that slipped through would raise both.
  Step();
  EXPECT_EQ(renderer_->lastFrameStats().shapeCount, 1u) << "only the ground";
  EXPECT_EQ(renderer_->lastFrameStats().shadowCount, 0u);
  renderer_->SetCulling(false);
  // The cars were not sent in the first frame, so this frame both meets them for the first time
  // and bakes them. They share one paint, hence one model: four instances and the ground make
  // five.
  Step();
  EXPECT_EQ(renderer_->lastFrameStats().shapeCount, 5u) << "the same frame sends every car, one baked instance each, without culling";
}

TEST_F(WindowTest, CullingLeavesThePictureUnchanged) {
  BuildTown();
  // A field of cars reaching past every edge of the view, so some stand half on screen
  // and some cast a shadow over the edge from just outside.
  for (int x = -30; x <= 30; x += 3)
    for (int z = -50; z <= 60; z += 4)
      AddSolids("Car", {static_cast<float>(x) + 0.4f, 0.05f, static_cast<float>(z)}, CarShapes({0.2f, 0.45f, 0.95f, 1}));
  // The first frame bakes nothing; the second is drawn so that the comparison does not rest on
  // that special frame.
  Step(2);
  const Picture culled = Screenshot("window_culled");
  const std::size_t sentCulled = renderer_->lastFrameStats().shapeCount;
  renderer_->SetCulling(false);
  Step();
  const Picture whole = Screenshot("window_unculled");
  const std::size_t sentWhole = renderer_->lastFrameStats().shapeCount;
  // Without this check the test would also pass if culling left nothing out.
  EXPECT_LT(sentCulled, sentWhole * 3 / 4) << "culling left out a good share of the cars";
  ASSERT_EQ(culled.rgba.size(), whole.rgba.size());
  std::size_t differing = 0;
  // Counts each byte that differs, alpha included, with no tolerance. Culling may only drop what
  // has no effect on the picture, while the comparisons of baked and unbaked meshes further down
  // have to allow for rounding.
  for (std::size_t i = 0; i < whole.rgba.size(); ++i) differing += culled.rgba[i] != whole.rgba[i] ? 1 : 0;
  EXPECT_EQ(differing, 0u);
}

TEST_F(WindowTest, BakingLeavesThePictureAndTheTrianglesUnchanged) {
  renderer_->SetLeavingOutHiddenFaces(false);  // baking alone; the test below leaves them out
  renderer_->SetDistantMeshes(false);           // and the one after it compares the distant meshes
  BuildTown();
  // Cars near and far beyond the town's own, so both the near and the coarse-wheel meshes are seen.
  for (int x = -30; x <= 30; x += 5)
    for (int z = 20; z <= 200; z += 9)
      AddSolids("Car", {static_cast<float>(x) + 0.4f, 0.05f, static_cast<float>(z)}, CarShapes({0.95f, 0.25f, 0.25f, 1}));
  // The field adds 13 * 21 = 273 cars of one paint. The baked picture is taken first, then baking
  // is switched off for the same scene, so the two pictures differ in nothing but the way the
  // solids are sent.
  Step(2);
  const Picture baked = Screenshot("window_baked");
  const RenderStats bakedStats = renderer_->lastFrameStats();
  renderer_->SetBaking(false);
  Step();
  const Picture unbaked = Screenshot("window_unbaked");
  const RenderStats unbakedStats = renderer_->lastFrameStats();
  EXPECT_GT(unbakedStats.farWheelCount, 0u) << "some wheels are far enough for the coarse mesh";
  // Ground, roads and other single solids are one instance either way, so the ratio stays under
  // six to one; a quarter leaves room for them.
  EXPECT_LT(bakedStats.shapeCount * 4, unbakedStats.shapeCount) << "a car is one instance, not six";
  // A car's wheels switch to the coarse mesh together, not wheel by wheel: about as many.
  EXPECT_NEAR(static_cast<double>(bakedStats.triangles), static_cast<double>(unbakedStats.triangles),
              0.03 * static_cast<double>(unbakedStats.triangles));
  // The loop below indexes both pictures by the size of the first, so unequal sizes must end the
  // test here.
  ASSERT_EQ(baked.rgba.size(), unbaked.rgba.size());
  // The same solids, placed by one matrix product less: at most rounding at a few edges.
  std::size_t differing = 0;
  for (std::size_t i = 0; i < baked.rgba.size(); i += 4) {
    int largest = 0;
    for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(baked.rgba[i + c] - unbaked.rgba[i + c]));
    differing += largest > 2 ? 1 : 0;
  }
  // For 540 by 960 pixels this allows fewer than 259 differing ones.
  EXPECT_LT(differing, baked.rgba.size() / 4 / 2000) << "pixels of " << baked.rgba.size() / 4;
}

// Every shipped vehicle, turned several ways, seen as the game's camera sees it
// (its height and pitch, zoomed in and out) and from as low as the from-above
// meshes are drawn, close enough for the near meshes: leaving out the faces
// hidden from above, and the far meshes' coarser round solids, change the picture
// no more than a few edge pixels, against every solid drawn whole.
TEST_F(WindowTest, ShippedVehiclesSeenFromAboveLookTheSameWithoutTheirHiddenFaces) {
  renderer_->SetDistantMeshes(false);  // compared with the far meshes in the test below
  const std::vector<std::vector<Shape>> models = ShippedVehicleShapes();
  // Guards against a pass with nothing to compare, as with an empty template folder.
  ASSERT_GE(models.size(), 30u);
  AddSolids("Ground", {0, 0, 0}, {Solid(Shape::Kind::Box, {0, -0.05f, 0}, {400, 0.1f, 400}, {0.45f, 0.47f, 0.5f, 1})}, false);
  const float yaws[] = {0, 63, 148, 270};
  constexpr int kColumns = 12;
  int placed = 0;
  for (float yaw : yaws)
    for (const std::vector<Shape>& shapes : models) {
      // A grid 11 units apart, twelve to a row, roughly centred on the origin. Vehicle 13 is in
      // column 1 of row 1: x = 11 * (1 - 6) = -55 and z = 11 * (1 - 5) = -44.
      const Vector3 at(11.0f * static_cast<float>(placed % kColumns - kColumns / 2), 0, 11.0f * static_cast<float>(placed / kColumns - 5));
      // One more degree for each vehicle placed, on top of the four yaws, so that the faces are
      // seen from many more directions than four.
      AddSolids("Vehicle", at, shapes).transform().SetLocalRotation(EulerDegrees({0, yaw + static_cast<float>(placed), 0}));
      ++placed;
    }
  struct View {
    const char* name;
    Vector3 eye;
    float pitch, fieldOfView;
    bool nearMeshes;
    std::size_t fromAbove;  // at least this many vehicles drawn from above
  };
  const View views[] = {{"the game's view", {0, 144, -90}, 58, 30, false, 60},
                        {"zoomed out fully", {0, 144, -90}, 58, 60, false, 100},
                        {"zoomed in close", {0, 14.4f, -9}, 58, 30, true, 2},
                        {"close and low", {0, 11, -16}, 38, 24, true, 2}};
  Camera& camera = AddCamera({0, 0, 0}, 0);
  for (const View& view : views) {
    // The distance from the start of the array is the view's index, 0 to 3. It works only because
    // the loop takes views by reference; a copy would have an unrelated address.
    const std::string shot = std::string("window_seen_") + std::to_string(&view - views);
    camera.transform().SetLocalPosition(view.eye);
    camera.transform().SetLocalRotation(EulerDegrees({view.pitch, 0, 0}));
    camera.fieldOfView = view.fieldOfView;
    // Set again for each view, since the pass before ended with baking and the leaving out
    // switched off.
    renderer_->SetBaking(true);
    renderer_->SetLeavingOutHiddenFaces(true);
    Step(8);  // every model baked, a few a frame
    // Three pictures of one scene follow: hidden faces left out, baked whole, and unbaked.
    // Comparing the first with the second isolates the missing faces; comparing it with the third
    // takes in the coarser far solids as well and so is allowed a hundred times more differing
    // pixels.
    const Picture reduced = Screenshot(shot + "_from_above");
    const RenderStats reducedStats = renderer_->lastFrameStats();
    renderer_->SetLeavingOutHiddenFaces(false);
    Step();
    const Picture baked = Screenshot(shot + "_baked_whole");
    const RenderStats bakedStats = renderer_->lastFrameStats();
    renderer_->SetBaking(false);
    Step();
    const Picture whole = Screenshot(shot + "_unbaked");
    EXPECT_GE(reducedStats.fromAboveCount, view.fromAbove) << view.name;
    // These counts come from the last frame, the unbaked one, where wheels are counted one by one.
    // They prove that the view really uses the meshes it is meant to test.
    EXPECT_EQ(renderer_->lastFrameStats().farWheelCount == 0, view.nearMeshes) << view.name;
    if (!view.nearMeshes) {
      EXPECT_LT(reducedStats.triangles * 10, bakedStats.triangles * 7) << view.name << ": faces left out";
    }
    // The hidden faces alone: at most rounding at a few edges.
    EXPECT_LT(DifferingPixels(reduced, baked), reduced.rgba.size() / 4 / 50000) << view.name;
    // Against every solid drawn whole with its own near or far mesh: the coarser far
    // round solids, and a model whose wheels switch together (the mixer's drum), too.
    EXPECT_LT(DifferingPixels(reduced, whole), reduced.rgba.size() / 4 / 500) << view.name;
  }
}

// Every shipped vehicle, turned two ways, stands just past the distance at which
// its wheels fall under UnitMeshes::kDistantWheelPixels, seen from the game's
// height and pitch: its distant mesh has far fewer triangles than its far mesh and
// changes no vehicle by more than a few pixels of its outline and wheels.
TEST_F(WindowTest, ShippedVehiclesLookTheSameWithTheirDistantMeshesWhereTheySwitch) {
  const std::vector<std::vector<Shape>> models = ShippedVehicleShapes();
  ASSERT_GE(models.size(), 30u);
  Camera& camera = AddCamera({0, 144, -90}, 58);
  camera.fieldOfView = 30;
  const Vector2 screen = Camera::ScreenSize();
  // The projection's y scale times half the screen's height is the size in pixels of one unit seen
  // from one unit away. A scale of 3.73 on a screen 960 high gives about 1790.
  const float focalPixels = camera.ProjectionMatrix()[1][1] * screen.y / 2;
  // Room for 72 vehicles. Each model stands there twice, once for each yaw, so up to 36 models
  // fit; more would need a finer grid, which the assertion after the loop enforces.
  constexpr int kColumns = 8, kRows = 9;
  const float cellWidth = screen.x / kColumns, cellHeight = screen.y / kRows;
  std::vector<Vector2> centres;  // on screen, pixels from the bottom left
  for (float yaw : {35.0f, 200.0f})
    for (const std::vector<Shape>& shapes : models) {
      float wheel = 0, reach = 0;  // the largest wheel, and how far a wheel stands from the middle
      for (const Shape& shape : shapes)
        if (shape.kind == Shape::Kind::Wheel) {
          wheel = std::max({wheel, shape.size.y, shape.size.z});
          reach = std::max(reach, glm::length(shape.center));
        }
      const int cell = static_cast<int>(centres.size());
      const Vector2 centre((static_cast<float>(cell % kColumns) + 0.5f) * cellWidth,
                           (static_cast<float>(cell / kColumns) + 0.5f) * cellHeight);
      // A wheel's size on screen is its width times focalPixels over its distance, so the distance
      // is solved from the size wanted. Adding reach pushes the whole vehicle back, so that even
      // its nearest wheel lies past the switch.
      const Ray ray = camera.ScreenPointToRay(Vector3(centre, 0));
      // Every wheel just under the distant size, the nearest within a few per cent of it.
      const float distance = wheel * focalPixels / UnitMeshes::kDistantWheelPixels * 1.01f + reach;
      AddSolids("Vehicle", ray.origin + ray.direction * distance, shapes)
          .transform()
          .SetLocalRotation(EulerDegrees({0, yaw, 0}));
      centres.push_back(centre);
    }
  ASSERT_LE(centres.size(), static_cast<std::size_t>(kColumns * kRows));
  Step(8);  // every model baked, a few a frame
  const Picture distant = Screenshot("window_distant");
  const RenderStats distantStats = renderer_->lastFrameStats();
  renderer_->SetDistantMeshes(false);
  Step();
  const Picture far = Screenshot("window_distant_as_far");
  const RenderStats farStats = renderer_->lastFrameStats();
  // Checks the set-up as much as the renderer: one vehicle still on its far mesh would be compared
  // with itself and hide a difference.
  EXPECT_EQ(distantStats.distantCount, centres.size()) << "every vehicle past the switch";
  EXPECT_EQ(farStats.distantCount, 0u);
  EXPECT_EQ(distantStats.fromAboveCount, centres.size());
  EXPECT_LT(distantStats.triangles * 10, farStats.triangles * 7) << distantStats.triangles << " against " << farStats.triangles;
  // Each vehicle against itself, in its own cell of the two pictures: a few pixels
  // of its outline, of its round solids' shading and of its wheels' hubs change
  // clearly (the most, 35, along the mini car's dome), and the faint changes add
  // up to under one and a half per cent of all the vehicles' pixels (0.8 %).
  std::size_t faint = 0, vehiclePixels = 0;
  for (const Vector2& centre : centres) {
    std::size_t clear = 0;
    // The centres count from the bottom of the screen and the picture's rows from the top, so y is
    // turned over. The first cell, centred at about 53 from the bottom, begins at row 960 - 53.3 -
    // 53.3 = 853.
    const int left = static_cast<int>(centre.x - cellWidth / 2), top = static_cast<int>(screen.y - centre.y - cellHeight / 2);
    for (int y = top; y < top + static_cast<int>(cellHeight); ++y)
      for (int x = left; x < left + static_cast<int>(cellWidth); ++x) {
        int largest = 0;
        for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(distant.At(x, y)[c] - far.At(x, y)[c]));
        // A clear change also counts as a faint one. The clear ones are limited for each vehicle,
        // so that damage to one cannot hide among many, and the faint ones only over all vehicles
        // together.
        faint += largest > 2 ? 1 : 0;
        clear += largest > 32 ? 1 : 0;
        // There is no ground in this scene, so whatever differs from the sky in the far picture is
        // counted as part of a vehicle.
        vehiclePixels += far.Near(x, y, kSky, 2) ? 0 : 1;
      }
    EXPECT_LT(clear, 50u) << "vehicle " << &centre - centres.data() << " of " << models.size() << " (two turns each)";
  }
  // Whole-number form of faint / vehiclePixels < 1.5 %: with 100000 vehicle pixels, faint must
  // stay under 1500.
  EXPECT_LT(faint * 100, vehiclePixels * 3 / 2) << faint << " of " << vehiclePixels << " pixels";
}

// A glowing car gets a yellow rim round its silhouette, mostly where the grass
// showed without the glow, wider at a stronger glow,
// and gone when the glow ends.
TEST_F(WindowTest, AGlowingCarIsOutlinedRoundItsSilhouette) {
  AddSolids("Ground", {0, 0, 0}, {Solid(Shape::Kind::Box, {0, -0.05f, 0}, {44, 0.1f, 70}, {0.56f, 0.82f, 0.42f, 1})}, false);
  GameObject& car = AddSolids("Car", {0, 0.05f, 0}, CarShapes({0.95f, 0.25f, 0.25f, 1}));
  AddCamera({0, 24, -30}, 50);
  auto& renderer = *car.GetComponent<ShapeRenderer>();
  // Returns the number of yellow pixels and, of those, how many were not grass in the plain
  // picture. Without a plain picture the second number stays 0.
  const auto rimPixels = [](const Picture& picture, const Picture* plain) {
    std::size_t rim = 0, onTheCar = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const std::uint8_t* p = picture.At(x, y);
        // Keeps only strong red with fairly strong green and little blue. The grass has too little
        // red, about 143 before shading, and the red paint too little green, about 64.
        if (p[0] < 225 || p[1] < 180 || p[1] > 235 || p[2] > 90) continue;
        ++rim;
        if (!plain) continue;
        // Lit or shaded, the grass is green; the car's paint, glass and tyres are not.
        const std::uint8_t* before = plain->At(x, y);
        if (!(before[1] > before[0] + 10 && before[1] > before[2] + 10)) ++onTheCar;
      }
    return std::pair{rim, onTheCar};
  };
  Step();
  const Picture plain = Screenshot("window_car_plain");
  EXPECT_EQ(rimPixels(plain, nullptr).first, 0u) << "no yellow without the glow";
  // The alpha of the highlight is the strength of the glow: 0 draws no rim and 1 the widest
  // compared here. The component is changed in place, and the next Step shows the result.
  renderer.highlight.a = 0.4f;
  Step();
  const auto faint = rimPixels(Screenshot("window_car_glow_faint"), &plain);
  renderer.highlight.a = 1.0f;
  Step();
  const auto [rim, onTheCar] = rimPixels(Screenshot("window_car_glow"), &plain);
  // Most of it rings the car on the grass; the rest rings the cabin where it
  // stands out against the bonnet.
  EXPECT_GT(rim - onTheCar, 200u) << "an outline a few pixels wide round the car";
  EXPECT_GT(rim - onTheCar, 2 * onTheCar) << "the rim lies mostly outside the car's own pixels";
  EXPECT_GT(rim, faint.first) << "a stronger glow, a wider rim";
  renderer.highlight.a = 0;
  Step();
  EXPECT_EQ(rimPixels(Screenshot("window_car_glow_over"), nullptr).first, 0u);
}

TEST_F(WindowTest, MultisamplingIsOffOnSoftwareGlUnlessAskedForAndTheFrameScalesDown) {
  // glGetString needs a current OpenGL context, which the fixture's renderer has already set up.
  // llvmpipe is Mesa's software rasteriser.
  const std::string driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (driver.find("llvmpipe") != std::string::npos) {
    EXPECT_EQ(renderer_->frameSamples(), 1) << "software GL pays every sample in rasteriser time";
  }
  // Unhooked first, because the assignment below destroys the old renderer, which the engine would
  // otherwise still call. The new renderer starts with its own defaults, so the vignette has to be
  // switched off again, and it needs a registration of its own.
  drawing_.Reset();
  renderer_ = std::make_unique<GlRenderer>(*window_, RenderSettings{.antialiasingSamples = 4, .resolutionScale = 0.5f});
  renderer_->SetVignette(false);
  drawing_ = engine_.AddSystem(FramePhase::Render, *renderer_);
  BuildTown();
  Step(2);
  EXPECT_EQ(renderer_->frameSamples(), 4);
  const Picture half = Screenshot("window_half_scale");
  EXPECT_EQ(half.width, 270);
  EXPECT_EQ(half.height, 480);
  EXPECT_TRUE(half.Near(half.width / 2, 1, kSky));
  // Half the width and half the height leave a quarter of the pixels, so the 300 asked for at full
  // size become 75.
  EXPECT_GT(half.Count([](const std::uint8_t* p) { return p[0] > 170 && p[1] < 110 && p[2] < 110; }), 75) << "red car";
}

// The corners darken alike, most at the very corner, and nothing outside the
// corner quarters changes: a mirrored or misplaced quarter shows at once.
TEST_F(WindowTest, TheVignetteDarkensTheFourCornersAlikeAndNothingElse) {
  renderer_->SetVignette(true);
  AddCamera({0, 10, -10}, 45);
  Step(2);
  const Picture shot = Screenshot("window_vignette");
  ASSERT_EQ(shot.width, 540);
  ASSERT_EQ(shot.height, 960);
  // kReach is the share of each side that a corner quarter covers, so a quarter has the same
  // proportions as the window.
  const int quarterX = static_cast<int>(shot.width * Vignette::kReach);
  const int quarterY = static_cast<int>(shot.height * Vignette::kReach);
  int changedOutside = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      // A pixel is in a corner only if it is near a side and also near the top or bottom; the
      // middle of each edge counts as outside and must keep the sky's colour to within one level.
      const bool inCorner = (x < quarterX || x >= shot.width - quarterX) && (y < quarterY || y >= shot.height - quarterY);
      if (!inCorner && !shot.Near(x, y, kSky, 1)) ++changedOutside;
    }
  EXPECT_EQ(changedOutside, 0) << "pixels changed outside the corner quarters";

  const Color darkest{kSky.r * (1 - Vignette::kDarkest), kSky.g * (1 - Vignette::kDarkest), kSky.b * (1 - Vignette::kDarkest), 1};
  for (const auto& [x, y] : {std::pair{0, 0}, {shot.width - 1, 0}, {0, shot.height - 1}, {shot.width - 1, shot.height - 1}})
    EXPECT_TRUE(shot.Near(x, y, darkest, 3)) << "corner " << x << ", " << y;
  int darkerAway = 0, unlike = 0;
  for (int step = 0; step < quarterX; ++step) {
    // Walks from the top left corner along the quarter's own diagonal, scaling y to x. In a
    // quarter 135 wide and 240 high, step 9 would look at row 9 * 240 / 135 = 16.
    const int x = step, y = step * quarterY / quarterX;
    if (step > 0 && shot.At(x, y)[1] < shot.At(x - 1, (step - 1) * quarterY / quarterX)[1]) ++darkerAway;
    // The same pixel mirrored left to right, top to bottom, and both. The - 1 pairs column 0 with
    // column 539, not with one past the edge. One level of difference is allowed for rounding.
    for (const auto& [mx, my] : {std::pair{shot.width - 1 - x, y}, {x, shot.height - 1 - y}, {shot.width - 1 - x, shot.height - 1 - y}})
      for (int c = 0; c < 3; ++c) unlike += std::abs(shot.At(x, y)[c] - shot.At(mx, my)[c]) > 1 ? 1 : 0;
  }
  EXPECT_EQ(darkerAway, 0) << "steps away from the corner, along its diagonal, that grew darker";
  EXPECT_EQ(unlike, 0) << "channels that differ between a corner and its mirror images";
  EXPECT_LT(shot.At(quarterX / 2, quarterY / 2)[1], shot.At(quarterX, quarterY)[1]) << "the darkening reaches into the quarter";
}

// On software GL a frame is swapped once the next frame's updates have run, so
// the raster threads finish it meanwhile; the first frame shows at once, and the
// last when the renderer closes.
TEST_F(WindowTest, OnSoftwareGlAFrameShowsWhenTheNextOneStartsAndTheFirstAndLastAreNotHeldBack) {
  const std::string driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (driver.find("llvmpipe") == std::string::npos && driver.find("softpipe") == std::string::npos)
    GTEST_SKIP() << "a GPU driver swaps each frame as it is drawn";
  BuildTown();
  // Counts are taken against this start, so frames the window may have shown earlier do not
  // matter.
  const long before = window_->framesShown();
  Step();
  EXPECT_EQ(window_->framesShown(), before + 1) << "the first frame";
  Step();
  EXPECT_EQ(window_->framesShown(), before + 1) << "the second frame waits for the third";
  // Frames three, four and five each show the one before them as they start. That makes four
  // shown, the first to the fourth, while the fifth is still held back.
  Step(3);
  EXPECT_EQ(window_->framesShown(), before + 4);
  drawing_.Reset();
  // Destroying the renderer has to show the frame it still holds. The window is kept alive for
  // this, and its counter is read afterwards.
  renderer_.reset();
  EXPECT_EQ(window_->framesShown(), before + 5) << "the last frame drawn";
}

// Without multisampling or scaling the frame is drawn straight into the window;
// a screenshot taken afterwards must still be the picture the window shows. The
// window's picture is read back from its back buffer, where on software GL the
// frame waits for its swap until the next one starts.
TEST_F(WindowTest, TheScreenshotIsThePictureTheWindowShows) {
  const std::string driver = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (driver.find("llvmpipe") == std::string::npos && driver.find("softpipe") == std::string::npos)
    GTEST_SKIP() << "the back buffer may not outlive the swap on " << driver;
  renderer_->SetVignette(true);
  BuildTown();
  Step(2);
  // The comparison is about the path that draws straight into the window, which several samples a
  // pixel would not take.
  ASSERT_EQ(renderer_->frameSamples(), 1);
  const Vector2 size = window_->drawableSize();
  const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
  std::vector<std::uint8_t> shown(static_cast<std::size_t>(width) * height * 4);
  // Framebuffer 0 is the window itself. Its back buffer is read before the screenshot is taken, so
  // the reference owes nothing to the code being checked. An alignment of 1 packs the rows without
  // padding, as the vector's size assumes.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
  glReadBuffer(GL_BACK);
  const Picture shot = Screenshot("window_as_shown");
  ASSERT_EQ(shot.width, width);
  ASSERT_EQ(shot.height, height);
  int differing = 0;
  for (int row = 0; row < height; ++row)
    for (int x = 0; x < width; ++x) {
      // OpenGL returns the bottom row first and the picture has the top row first: row 0 of the
      // file is compared with row height - 1 of what was read.
      const std::uint8_t* window = &shown[(static_cast<std::size_t>(height - 1 - row) * width + x) * 4];
      const std::uint8_t* file = shot.At(x, row);
      for (int c = 0; c < 3; ++c) differing += std::abs(window[c] - file[c]) > 2 ? 1 : 0;
    }
  EXPECT_EQ(differing, 0) << "channels differing between the window and the screenshot";
  EXPECT_GT(shot.Count([](const std::uint8_t* p) { return p[0] > 170 && p[1] < 110 && p[2] < 110; }), 300) << "red car";
}

// The frame that replaces the scene would draw it before its Start steps ran (as
// authored, half made): it is not drawn, and the new scene's first frame is.
TEST_F(WindowTest, AFrameWhoseSceneIsReplacedAtItsEndIsNotDrawn) {
  AddCamera({0, 10, -10}, 45);
  Step();
  const long drawn = renderer_->framesPresented();
  // The new scene takes over at the end of the next Step, so that Step still updates the old
  // scene; its drawing is what must be left out.
  platform::SceneManager::LoadScene(0);
  Step();
  EXPECT_EQ(renderer_->framesPresented(), drawn) << "the replaced scene's last frame";
  Step();
  EXPECT_EQ(renderer_->framesPresented(), drawn + 1) << "the new scene's first frame";
  // Two frames in a row that each end with a new scene. The count goes from drawn + 1 to drawn +
  // 2, so only one of them is left out; leaving out both would freeze the picture for as long as
  // scenes keep changing.
  platform::SceneManager::LoadScene(0);
  Step();
  platform::SceneManager::LoadScene(0);
  Step();
  EXPECT_EQ(renderer_->framesPresented(), drawn + 2) << "a scene replaced every frame still shows every other frame";
}

TEST_F(WindowTest, UiDrawsInPixelsWithYUpAndTheScreenshotKeepsTheTopRowFirst) {
  AddCamera({0, 10, -10}, 45);
  Sprite green;
  green.color = {0.1f, 0.8f, 0.2f, 1};
  Vector2 shortText, longText, bigText;
  // The pass refers to this test's local variables, so frames may be stepped only while those
  // exist. It also hands the measured sizes out through them, since text is measured with the
  // painter that a frame provides.
  renderer_->SetUiPass([&](UiPainter& painter) {
    // Rectangles are x, y, width and height, with y counted from the bottom: 920 + 40 = 960 is the
    // top edge of the window.
    painter.DrawQuad({0, 920, 40, 40}, kMagenta);           // top-left corner
    painter.DrawSprite({500, 0, 40, 40}, green, {0, 0, 1, 1}, {1, 1, 1, 1});  // bottom-right corner
    painter.DrawQuad({100, 400, 340, 120}, {0, 0, 0, 1});
    painter.DrawText({100, 400, 340, 120}, "Find 3 taxis", 40, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
    auto& sdlPainter = static_cast<GlUiPainter&>(painter);
    shortText = sdlPainter.MeasureText("Taxi", 40);
    longText = sdlPainter.MeasureText("Taxi and bus", 40);
    bigText = sdlPainter.MeasureText("Taxi", 80);
  });
  Step(2);
  const Picture shot = Screenshot("window_ui");

  EXPECT_TRUE(shot.Near(5, 5, kMagenta));
  // The same spot at the other end of the picture. Should the picture be upside down, both this
  // check and the one above would fail.
  EXPECT_FALSE(shot.Near(5, shot.height - 5, kMagenta));
  EXPECT_TRUE(shot.Near(shot.width - 20, shot.height - 5, green.color));
  // The text box covers y 400..520 from the bottom, i.e. rows 440..560 from the top.
  int white = 0, whiteOutside = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const std::uint8_t* p = shot.At(x, y);
      // Only nearly white pixels count as text. The sky, the black box and the two coloured
      // squares each have a channel under 230, so the edges of the letters are the only thing
      // lost.
      if (p[0] < 230 || p[1] < 230 || p[2] < 230) continue;
      (y >= 440 && y < 560 && x >= 100 && x < 440 ? white : whiteOutside)++;
    }
  EXPECT_GT(white, 300);
  EXPECT_EQ(whiteOutside, 0);
  // The longer string has three times as many characters, so its width must more than double,
  // while twice the font size must double the height to within a fifth.
  EXPECT_GT(longText.x, shortText.x * 2);
  EXPECT_NEAR(bigText.y, shortText.y * 2, shortText.y * 0.2f);
}

TEST_F(WindowTest, AModelIconShowsTheModelOnATransparentBackgroundAndIsMadeOnce) {
  AddCamera({0, 10, -10}, 45);
  Json car = {{"name", "IconCar"},
              {"components",
               {{{"type", "ShapeRenderer"},
                 {"shapes", {{{"kind", 0}, {"center", {0, 0.6, 0}}, {"size", {1.8, 0.8, 4}}, {"color", "#e03030"}}}}}}}};
  assets_.AddTemplate("templates/icon_car", car);
  Sprite icon;
  icon.source = Sprite::Source::ModelIcon;
  icon.iconTemplate = "templates/icon_car";
  icon.size = {128, 128};
  // Asked for directly, the icon is made at once, before a frame has been drawn. The second
  // request must return the same texture, not one that merely looks alike, which is why the
  // addresses are compared.
  Texture& first = renderer_->TextureFor(icon);
  EXPECT_EQ(&renderer_->TextureFor(icon), &first);
  EXPECT_EQ(first.width(), 128);

  renderer_->SetUiPass([&](UiPainter& painter) { painter.DrawSprite({0, 0, 540, 540}, icon, {0, 0, 1, 1}, {1, 1, 1, 1}); });
  Step();
  const Picture shot = Screenshot("window_icon");
  // The icon fills the lowest 540 rows, so this pixel lies in its bottom left corner. Sky there
  // means that the icon's background is transparent and is blended, not copied.
  EXPECT_TRUE(shot.Near(2, shot.height - 3, kSky)) << "the icon's corner is see-through";
  auto red = [](const std::uint8_t* p) { return p[0] > 150 && p[1] < 90 && p[2] < 90; };
  EXPECT_GT(shot.Count(red), 540 * 540 / 10) << "the model fills a good part of its icon";
}

TEST_F(WindowTest, ModelIconsAreMadeAfterTheFirstFrameIsShownOneAFrame) {
  AddCamera({0, 10, -10}, 45);
  Json car = {{"name", "IconCar"},
              {"components",
               {{{"type", "ShapeRenderer"},
                 {"shapes", {{{"kind", 0}, {"center", {0, 0.6, 0}}, {"size", {1.8, 0.8, 4}}, {"color", "#e03030"}}}}}}}};
  assets_.AddTemplate("templates/icon_car", car);
  // Two sprites that name the same template and size still get an icon each. That is why the
  // second frame can show the left one while the right one is waiting.
  Sprite left, right;
  for (Sprite* icon : {&left, &right}) {
    icon->source = Sprite::Source::ModelIcon;
    icon->iconTemplate = "templates/icon_car";
    icon->size = {128, 128};
  }
  renderer_->SetUiPass([&](UiPainter& painter) {
    painter.DrawSprite({0, 0, 270, 270}, left, {0, 0, 1, 1}, {1, 1, 1, 1});
    painter.DrawSprite({270, 0, 270, 270}, right, {0, 0, 1, 1}, {1, 1, 1, 1});
  });
  auto red = [](const std::uint8_t* p) { return p[0] > 150 && p[1] < 90 && p[2] < 90; };
  // Counts red in a square of 270 by 270 at the bottom of the picture, where both icons lie; only
  // the left edge tells them apart.
  auto redIn = [&](const Picture& shot, int left) {
    int count = 0;
    for (int y = shot.height - 270; y < shot.height; ++y)
      for (int x = left; x < left + 270; ++x) count += red(shot.At(x, y));
    return count;
  };
  Step();
  const Picture first = Screenshot("window_icons_first");
  EXPECT_EQ(first.Count(red), 0) << "the first frame shows placeholders";
  // The middle of the left icon. Without a placeholder the plain sky would show there, and an icon
  // still being made would look the same as a missing one.
  EXPECT_FALSE(first.Near(135, first.height - 135, kSky, 3)) << "a faint placeholder shows over the sky";
  Step();
  const Picture second = Screenshot("window_icons_second");
  EXPECT_GT(redIn(second, 0), 270 * 270 / 10);
  EXPECT_EQ(redIn(second, 270), 0) << "one icon a frame";
  Step();
  EXPECT_GT(redIn(Screenshot("window_icons_third"), 270), 270 * 270 / 10);
}

// Draws a line and a sphere in a colour that nothing else in its scene has, so a count of magenta
// pixels tells whether gizmos were drawn.
class GizmoLine : public Component {
 public:
  void OnDrawGizmos(GizmoDrawer& drawer) override {
    drawer.SetColor(kMagenta);
    drawer.DrawLine({-20, 0, 0}, {20, 0, 0});
    drawer.DrawWireSphere({0, 0, 0}, 3);
  }
};

TEST_F(WindowTest, GizmosShowOnlyInTheDebugView) {
  AddCamera({0, 10, -10}, 45);
  scene().CreateGameObject("Gizmo").AddComponent<GizmoLine>();
  auto magenta = [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] > 200; };
  Step();
  EXPECT_EQ(Screenshot("window_gizmos_off").Count(magenta), 0);
  // The same scene is drawn once more with only this switch changed, so the magenta that appears
  // is due to the debug view.
  window_->SetDebugViewEnabled(true);
  Step();
  EXPECT_GT(Screenshot("window_gizmos_on").Count(magenta), 100);
}

TEST(WindowWithoutDisplay, SaysThereIsNoDisplay) {
  const char* display = std::getenv("DISPLAY");
  // Copied into a string because the pointer from getenv may not stay valid once the environment
  // is changed.
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  // Names the X11 driver outright; left to choose, SDL could open a window through another driver,
  // and the expected error would not come.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  try {
    SdlWindow window;
    ADD_FAILURE() << "a window opened without a display";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("no display"), std::string::npos) << error.what();
  }
  // The environment belongs to the whole process, so tests that run later need it put back. If
  // DISPLAY was not set before, it stays unset.
  unsetenv("SDL_VIDEODRIVER");
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

// --- pure data, no display needed ---

class UnitMeshTest : public ::testing::TestWithParam<Shape::Kind> {};


// Checks a unit solid for what the renderer needs from it: it fills the box from -0.5 to 0.5 on
// each axis, so scaling by a shape's size gives exactly that size; its normals have length one and
// do not point inwards; and its triangles face outwards.
void ExpectFillsTheUnitBoxFacingOutwards(const MeshData& mesh) {
  Vector3 low(1e9f), high(-1e9f);
  for (const MeshVertex& vertex : mesh.vertices) {
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
    EXPECT_NEAR(glm::length(vertex.normal), 1, 1e-4f);
    EXPECT_GE(glm::dot(vertex.normal, vertex.position), 0) << "normal points inwards";
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(low[axis], -0.5f, 1e-4f);
    EXPECT_NEAR(high[axis], 0.5f, 1e-4f);
  }
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    // The cross product of two edges points to the side from which the corners run anticlockwise.
    // It must agree with the normals used for lighting, or a face would be lit on one side and
    // drawn from the other.
    const Vector3 facing = glm::cross(b.position - a.position, c.position - a.position);
    // The small bound instead of zero also rejects triangles without area.
    ASSERT_GT(glm::dot(facing, a.normal + b.normal + c.normal), 1e-6f) << "triangle " << i / 3;
    // The triangle's centre lies on the outer side of the solid's centre.
    ASSERT_GT(glm::dot(facing, (a.position + b.position + c.position) / 3.0f), 0) << "triangle " << i / 3;
  }
}

TEST_P(UnitMeshTest, FillsTheUnitBoxWithOutwardNormalsAndFrontFacingTriangles) {
  ExpectFillsTheUnitBoxFacingOutwards(UnitMeshes::Build(GetParam()));
}

TEST(UnitMeshes, TheFarWheelIsAWholeWheelOfAFewTriangles) {
  const MeshData far = UnitMeshes::FarWheel();
  ExpectFillsTheUnitBoxFacingOutwards(far);
  // At most a quarter of the triangles of the full wheel.
  EXPECT_LE(far.indices.size() * 4, UnitMeshes::Build(Shape::Kind::Wheel).indices.size());
}

TEST_P(UnitMeshTest, DistantSolidsAreWholeAndRoundOnesHaveFewerTrianglesThanFarOnes) {
  for (const int sides : {8, 12}) ExpectFillsTheUnitBoxFacingOutwards(UnitMeshes::Distant(GetParam(), sides));
  if (GetParam() != Shape::Kind::Box) {
    EXPECT_LT(UnitMeshes::Distant(GetParam(), 8).indices.size(), UnitMeshes::Far(GetParam()).indices.size());
  }
}

// Each solid's outline strays at most kDistantStrayPixels inside its circle.
TEST(UnitMeshes, ADistantRoundSolidHasAsManySidesAsItsSizeOnScreenCallsFor) {
  // A polygon inside a circle strays from it by radius * (1 - cos(180 / sides)) at the middle of
  // each side. At 20 pixels across, 12 sides stray 10 * (1 - cos 15) = 0.34 of a pixel; 8 sides
  // would stray 0.76.
  const std::pair<float, int> sidesAt[] = {{4, 6}, {8, 6}, {10, 8}, {20, 12}, {40, 16}, {200, 24}};
  for (const auto& [pixels, sides] : sidesAt) EXPECT_EQ(UnitMeshes::DistantSegments(pixels), sides) << pixels << " pixels";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UnitMeshTest,
                         ::testing::Values(Shape::Kind::Box, Shape::Kind::Cylinder, Shape::Kind::Sphere,
                                           Shape::Kind::Cone, Shape::Kind::Wheel));

TEST(UnitMeshes, OnlyTheWheelHasADarkerHub) {
  auto darkest = [](Shape::Kind kind) {
    // A shade of 1 leaves a solid's colour as it is and a smaller one darkens it, so the smallest
    // shade in a mesh tells whether any part of it is darkened.
    float shade = 1;
    for (const MeshVertex& vertex : UnitMeshes::Build(kind).vertices) shade = std::min(shade, vertex.shade);
    return shade;
  };
  EXPECT_LT(darkest(Shape::Kind::Wheel), 0.8f);
  EXPECT_EQ(darkest(Shape::Kind::Box), 1.0f);
  EXPECT_EQ(darkest(Shape::Kind::Cylinder), 1.0f);
}

class ShapeBatchTest : public testing_support::EngineFixture {
 protected:
  ShapeRenderer& Renderer(std::vector<Shape> shapes, bool castsShadow = true) {
    // Each call starts from an empty scene, so a renderer from an earlier call should not be used
    // after the next one.
    auto& renderer = EmptyScene().CreateGameObject("Thing").AddComponent<ShapeRenderer>();
    renderer.shapes = std::move(shapes);
    renderer.castsShadow = castsShadow;
    return renderer;
  }
  const Vector3 overhead_{0, 1, 0};  // a sun straight above: shadows right below
};

TEST_F(ShapeBatchTest, SortsSolidsByKindWithTheirWorldPlacement) {
  ShapeBatch batch;
  const Matrix4 placed = glm::translate(Matrix4(1), Vector3(10, 0, 5));
  batch.Add(Renderer(CarShapes({1, 0, 0, 1})), placed, overhead_);
  ASSERT_EQ(batch.instances(Shape::Kind::Box).size(), 2u);
  EXPECT_EQ(batch.instances(Shape::Kind::Wheel).size(), 4u);
  EXPECT_TRUE(batch.instances(Shape::Kind::Sphere).empty());
  const ShapeInstance& body = batch.instances(Shape::Kind::Box)[0];
  // A point, with w = 1, is moved by the placement: the body's own centre at 0.65 plus (10, 0, 5).
  EXPECT_EQ(Vector3(body.model * Vector4(0, 0, 0, 1)), Vector3(10, 0.65f, 5));
  // With w = 0 the translation drops out and only the scale is left: the corner of a unit box
  // becomes half the body's size.
  EXPECT_EQ(Vector3(body.model * Vector4(0.5f, 0.5f, 0.5f, 0)), Vector3(0.9f, 0.35f, 2));
  EXPECT_EQ(body.color, Vector4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(body.shininess, 0.7f);
}

TEST_F(ShapeBatchTest, WheelsSmallOnScreenTakeTheFarMeshAndTinyOnesABakedModelsDistantMesh) {
  struct Case {
    float distance, focalPixels;
    bool far;
    Detail baked;
  };
  // A 0.7 wide wheel seen with 800 pixels per unit at one unit's distance: under 14
  // pixels beyond 40 units, under 10 beyond 56.
  const Case cases[] = {{10, 800, false, Detail::Near}, {35, 800, false, Detail::Near}, {45, 800, true, Detail::Far},
                        {54, 800, true, Detail::Far},    {58, 800, true, Detail::Distant}, {300, 800, true, Detail::Distant},
                        {300, 0, false, Detail::Near}};
  // Shared by all the cases: the cars have equal solids, so they keep finding model 0, the number
  // used to look up the mesh below.
  ModelBakery bakery;
  for (const Case& c : cases) {
    ShapeBatch batch;
    BatchView view;
    view.focalPixels = c.focalPixels;
    view.eye = {0, 0, -c.distance};
    batch.Add(Renderer(CarShapes({1, 0, 0, 1})), Matrix4(1), overhead_, &view);
    EXPECT_EQ(batch.farWheels().size(), c.far ? 4u : 0u) << c.distance << " away";
    EXPECT_EQ(batch.instances(Shape::Kind::Wheel).size(), c.far ? 0u : 4u) << c.distance << " away";
    EXPECT_EQ(batch.instanceCount(), 6u);

    ShapeBatch baked;
    // The same view, now with a bakery: six instances become one, and a single level of detail is
    // chosen for the car as a whole. The shadow is still sent separately.
    view.bakery = &bakery;
    baked.Add(Renderer(CarShapes({1, 0, 0, 1})), Matrix4(1), overhead_, &view);
    EXPECT_EQ(baked.instanceCount(), 1u);
    const std::size_t mesh = ShapeBatch::BakedMeshIndex(0, c.baked);
    ASSERT_LT(mesh, baked.bakedInstances().size()) << c.distance << " away";
    EXPECT_EQ(baked.bakedInstances()[mesh].size(), 1u) << c.distance << " away";
    EXPECT_EQ(baked.distantCount(), c.baked == Detail::Distant ? 1u : 0u) << c.distance << " away";
    EXPECT_EQ(baked.shadows().size(), 1u);

    ShapeBatch withoutDistant;
    view.distantMeshes = false;
    withoutDistant.Add(Renderer(CarShapes({1, 0, 0, 1})), Matrix4(1), overhead_, &view);
    EXPECT_EQ(withoutDistant.distantCount(), 0u) << c.distance << " away";
  }
}

TEST(ModelBakery, SolidsAlikeShareOneModelAndSingleOrChangingSolidsStayUnbaked) {
  ModelBakery bakery;
  ShapeRenderer red, alsoRed, blue, single, particles;
  // Two renderers with equal but separate lists of solids: they must share a model because the
  // contents match, not because they are the same object.
  red.shapes = alsoRed.shapes = CarShapes({1, 0, 0, 1});
  blue.shapes = CarShapes({0, 0, 1, 1});
  // One solid is already one instance, so baking it would save nothing.
  single.shapes = {CarShapes({})[0]};
  particles.shapes = red.shapes;
  // Solids that change each frame would need a new model each time and soon fill the bakery.
  particles.shapesChangeEachFrame = true;
  EXPECT_EQ(bakery.ModelFor(red), 0);
  EXPECT_EQ(bakery.ModelFor(alsoRed), 0);
  EXPECT_EQ(bakery.ModelFor(blue), 1);
  EXPECT_EQ(bakery.ModelFor(single), ModelBakery::kNoModel);
  EXPECT_EQ(bakery.ModelFor(particles), ModelBakery::kNoModel);
  EXPECT_EQ(bakery.modelCount(), 2u);
  // Changing a solid needs no call to the bakery: the next lookup no longer matches the old model
  // and makes number 2. The old one stays, as nothing here removes single models.
  red.shapes[1].center.y += 0.01f;  // a solid moved: a model of its own
  EXPECT_EQ(bakery.ModelFor(red), 2);
}

TEST(ModelBakery, AFullBakeryDrawsNewSolidsUnbakedUntilCleared) {
  ModelBakery bakery;
  ShapeRenderer renderer;
  renderer.shapes = CarShapes({});
  for (std::size_t i = 0; i < ModelBakery::kMostModels; ++i) {
    // A different place for the body makes each list of solids a new one. After the loop the
    // renderer still holds the last list, which is why the next lookup finds a known model.
    renderer.shapes[0].center.x = static_cast<float>(i);
    ASSERT_EQ(bakery.ModelFor(renderer), static_cast<int>(i));
  }
  EXPECT_TRUE(bakery.full());
  EXPECT_EQ(bakery.ModelFor(renderer), static_cast<int>(ModelBakery::kMostModels - 1)) << "a known model is still found";
  renderer.shapes[0].center.x = -1;
  EXPECT_EQ(bakery.ModelFor(renderer), ModelBakery::kNoModel);
  // Numbering starts again at 0, so model numbers kept from before the call no longer mean the
  // same solids.
  bakery.Clear();
  EXPECT_EQ(bakery.ModelFor(renderer), 0);
}

TEST(ModelBakery, AFrameSpentOnBakingBakesNoMoreUntilTheNextAllowance) {
  ModelBakery bakery;
  std::vector<ShapeRenderer> cars(3);
  for (std::size_t i = 0; i < cars.size(); ++i) cars[i].shapes = CarShapes({0.3f * static_cast<float>(i), 0, 0, 1});
  // Up to eight models, but no time at all. The first still has to bake, or a budget too small for
  // one model would keep everything unbaked for good.
  bakery.AllowNewModels(8, std::chrono::microseconds(0));
  EXPECT_EQ(bakery.ModelFor(cars[0]), 0) << "the first model of a frame always bakes";
  EXPECT_EQ(bakery.ModelFor(cars[1]), ModelBakery::kNoModel) << "the frame's budget is spent";
  EXPECT_EQ(bakery.ModelFor(cars[0]), 0) << "a known model is still found";
  bakery.AllowNewModels(8, std::chrono::seconds(10));
  EXPECT_EQ(bakery.ModelFor(cars[1]), 1);
  EXPECT_EQ(bakery.ModelFor(cars[2]), 2) << "within the budget, up to the count";
  // This changes car 2 to solids not seen before; the lookup must then refuse, although models
  // found earlier remain in use.
  bakery.AllowNewModels(0);
  cars[2].shapes[0].center.x += 1;
  EXPECT_EQ(bakery.ModelFor(cars[2]), ModelBakery::kNoModel) << "no allowance, no baking";
}

TEST(ModelBakery, TheBakedMeshHoldsEverySolidInPlaceWithItsOwnColour) {
  const std::vector<Shape> car = CarShapes({1, 0, 0, 1});
  const MeshData near = ModelBakery::Bake(car, Detail::Near), far = ModelBakery::Bake(car, Detail::Far);
  const std::size_t box = UnitMeshes::Build(Shape::Kind::Box).indices.size();
  // Baking joins the solids' meshes end to end without dropping anything: two boxes and four
  // wheels, with the wheel's mesh chosen by the level of detail. Boxes are the same at both
  // levels.
  EXPECT_EQ(near.indices.size(), 2 * box + 4 * UnitMeshes::Build(Shape::Kind::Wheel).indices.size());
  EXPECT_EQ(far.indices.size(), 2 * box + 4 * UnitMeshes::FarWheel().indices.size());
  Vector3 low(1e9f), high(-1e9f);
  std::set<std::pair<float, float>> colours;  // (red, gloss)
  for (const MeshVertex& vertex : near.vertices) {
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
    // A baked car is drawn as one instance, so colour and gloss can no longer come from the
    // instance and must be kept in each vertex. The exact values are looked up because they are
    // copied, not computed.
    colours.insert({vertex.color.r, vertex.gloss});
  }
  EXPECT_NEAR(low.x, -1.0f, 1e-4f) << "the wheels stick out past the body";
  EXPECT_NEAR(high.x, 1.0f, 1e-4f);
  EXPECT_NEAR(low.y, 0.0f, 1e-4f) << "the wheels' base";
  EXPECT_NEAR(high.y, 1.55f, 1e-4f) << "the cabin's roof";
  EXPECT_NEAR(low.z, -2.0f, 1e-4f);
  EXPECT_NEAR(high.z, 2.0f, 1e-4f);
  EXPECT_TRUE(colours.count({1.0f, 0.7f})) << "the body's paint";
  EXPECT_TRUE(colours.count({0.85f, 0.9f})) << "the cabin's glass";
  EXPECT_TRUE(colours.count({0.2f, 0.0f})) << "the tyres";
  for (std::size_t i = 0; i < near.indices.size(); i += 3) {
    const MeshVertex& a = near.vertices[near.indices[i]];
    // Placing and scaling a solid must not turn its triangles over, as a mirrored placement would.
    const Vector3 facing = glm::cross(near.vertices[near.indices[i + 1]].position - a.position,
                                      near.vertices[near.indices[i + 2]].position - a.position);
    ASSERT_GT(glm::dot(facing, a.normal), 0) << "triangle " << i / 3 << " still faces out";
  }
}

TEST(HiddenFaces, HidesWhatNoViewFromAboveCanSeeAndNothingElse) {
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  const std::vector<Shape> unitBox = {Solid(Shape::Kind::Box, {0, 0, 0}, {1, 1, 1}, grey)};
  const std::vector<Shape> boxInBox = {Solid(Shape::Kind::Box, {0, 0, 0}, {2, 2, 2}, grey),
                                       Solid(Shape::Kind::Box, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, grey)};
  const std::vector<Shape> boxOnBox = {Solid(Shape::Kind::Box, {0, 0, 0}, {2, 2, 2}, grey),
                                       Solid(Shape::Kind::Box, {0, 1.1f, 0}, {0.2f, 0.2f, 0.2f}, grey)};
  std::vector<Shape> raisedCar = CarShapes(grey);
  // The underside rises from 0.65 - 0.35 = 0.3 to 1.1, clear of the wheels' tops at 0.7, so light
  // and views pass between body and wheels.
  raisedCar[0].center.y += 0.8f;  // the body's underside 1.1 up, above the wheels
  struct Case {
    const char* name;
    std::vector<Shape> shapes;
    std::size_t solid;
    // The order of the corners decides which way the triangle faces. The underside in the first
    // case has the edges (0.4, 0, 0) and (0, 0, 0.4), whose cross product points down; the box
    // tops list their corners the other way round and face up.
    Vector3 a, b, c;
    bool hidden;
  };
  const Case cases[] = {
      {"a box's underside", unitBox, 0, {0, -0.5f, 0}, {0.4f, -0.5f, 0}, {0, -0.5f, 0.4f}, true},
      {"a box's side", unitBox, 0, {0.5f, 0, 0}, {0.5f, 0.3f, 0}, {0.5f, 0, 0.3f}, false},
      {"a face turned 45 degrees down", unitBox, 0, {0.5f, 0, 0}, {0.8f, 0.3f, 0}, {0.5f, 0, 0.3f}, false},
      {"a box's top inside another box", boxInBox, 1, {0, 0.1f, 0}, {0, 0.1f, 0.05f}, {0.05f, 0.1f, 0}, true},
      {"a box's top above another box", boxOnBox, 1, {0, 1.2f, 0}, {0, 1.2f, 0.05f}, {0.05f, 1.2f, 0}, false},
      {"a wheel's inner side under a low body", CarShapes(grey), 4, {0.7f, 0.05f, 1.3f}, {0.7f, 0.3f, 1.45f}, {0.7f, 0.3f, 1.15f}, true},
      {"a wheel's inner side under a high body", raisedCar, 4, {0.7f, 0.05f, 1.3f}, {0.7f, 0.3f, 1.45f}, {0.7f, 0.3f, 1.15f}, false},
  };
  for (const Case& c : cases) {
    // Views from above reach down to kLowestElevationDegrees over the horizon. The face turned 45
    // degrees down has to stay, because a viewer lower than 45 degrees can see it.
    const HiddenFaces hidden(c.shapes, ModelBakery::kLowestElevationDegrees);
    EXPECT_EQ(hidden.Hidden(c.solid, c.a, c.b, c.c), c.hidden) << c.name;
  }
}

TEST(ModelBakery, FromAboveMeshesLeaveOutUndersidesAndInnerSidesAndShareVertices) {
  ShapeRenderer car;
  car.shapes = CarShapes({1, 0, 0, 1});
  ModelBakery bakery;
  const BakedModel& model = bakery.model(bakery.ModelFor(car));
  for (const Detail detail : {Detail::Near, Detail::Far, Detail::Distant}) {
    const int name = static_cast<int>(detail);
    // The same model at the same detail, once with all its faces and once without those hidden
    // from above, so the ratios below measure only what was left out and how many vertices are
    // shared.
    const MeshData& whole = model.Mesh(detail, false);
    const MeshData& fromAbove = model.Mesh(detail, true);
    // Left out: the undersides, the wheels' inner sides and the tyres' lowest sides.
    // The distant mesh's fans already share most of their vertices.
    EXPECT_LT(fromAbove.indices.size() * 10, whole.indices.size() * 7) << "detail " << name;
    EXPECT_LT(fromAbove.vertices.size() * 10, whole.vertices.size() * (detail == Detail::Distant ? 8 : 7)) << "detail " << name;
    for (std::size_t i = 0; i < fromAbove.indices.size(); i += 3) {
      const Vector3 a = fromAbove.vertices[fromAbove.indices[i]].position;
      const Vector3 facing = glm::normalize(glm::cross(fromAbove.vertices[fromAbove.indices[i + 1]].position - a,
                                                       fromAbove.vertices[fromAbove.indices[i + 2]].position - a));
      // Faces that point nearly straight down, more than about 64 degrees below level, must be
      // gone. Gentler slopes may stay, since a low view can still see them.
      ASSERT_GT(facing.y, -0.9f) << "triangle " << i / 3 << " faces the ground";
    }
  }
}

TEST_F(ShapeBatchTest, OnlyStandingShadowCastersGetAContactShadowAtTheirBase) {
  // Only 0.05 high and flat on the ground: it is allowed to cast a shadow, yet a contact shadow
  // under it would show as a dark patch round the road.
  const Shape road = Solid(Shape::Kind::Box, {0, 0.025f, 0}, {7, 0.05f, 40}, {});
  struct Case {
    const char* name;
    std::vector<Shape> shapes;
    bool castsShadow;
    std::size_t shadows;
  };
  const Case cases[] = {{"car", CarShapes({}), true, 1}, {"car without shadow", CarShapes({}), false, 0},
                        {"flat road", {road}, true, 0}, {"nothing", {}, true, 0}};
  for (const Case& c : cases) {
    ShapeBatch batch;
    // Placed 2 units up, so that a shadow laid at height 0 instead of at the car's own base would
    // be noticed.
    batch.Add(Renderer(c.shapes, c.castsShadow), glm::translate(Matrix4(1), Vector3(3, 2, 1)), overhead_);
    EXPECT_EQ(batch.shadows().size(), c.shadows) << c.name;
  }
  ShapeBatch batch;
  batch.Add(Renderer(CarShapes({})), glm::translate(Matrix4(1), Vector3(3, 2, 1)), overhead_);
  const Matrix4& placement = batch.shadows()[0].placement;
  const Vector3 center(placement * Vector4(0, 0, 0, 1));
  EXPECT_NEAR(center.x, 3, 1e-4f);
  EXPECT_NEAR(center.z, 1, 1e-4f);
  EXPECT_NEAR(center.y, 2, 0.05f) << "lies just above the car's lowest point";
  // The shadow's own corners lie at 1 and -1, so this is its outer corner in the world. The car
  // reaches 1 to the side and 2 to the front, and with the sun straight above the shadow has to
  // spread evenly round its middle.
  const Vector3 corner(placement * Vector4(1, 0, 1, 1));
  EXPECT_GT(corner.x - center.x, 0.9f) << "covers the car's width";
  EXPECT_GT(corner.z - center.z, 2.0f) << "covers the car's length";
}

}  // namespace
