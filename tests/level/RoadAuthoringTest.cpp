/*
 * Checks the road authoring helpers and the drawing of waypoint chains on objects built by hand in
 * a driving scene. RoadAuthoring supplies the scene and a helper that hangs named children under a
 * parent; its tests fill the lists with stale entries first, then expect a rebuild from the
 * children. WaypointDrawing adds a chain object and a recording drawer, so each test adds points,
 * calls OnDrawGizmos itself and reads back the lines and spheres.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrivingScene.h"
#include "level/NavigationPath.h"
#include "level/RenameChild.h"
#include "level/ShowWaypointPositions.h"
#include "platform/scene/GizmoDrawer.h"

namespace {

using platform::GameObject;
using platform::Vector3;

class RoadAuthoring : public ::testing::Test {
 protected:
  // The position is a world position: the drawing tests expect it back unchanged although their
  // chain stands at x = 100.
  GameObject& Child(GameObject& parent, const std::string& name, const Vector3& at = {0, 0, 0}) {
    GameObject& child = town_.scene().CreateGameObject(name, &parent.transform());
    child.transform().SetPosition(at);
    return child;
  }
  level_test::DrivingScene town_;
};

TEST_F(RoadAuthoring, RenameChildNamesThePathsByChildOrderAndListsThemSo) {
  GameObject& roads = town_.scene().CreateGameObject("Paths");
  auto& renamer = roads.AddComponent<RenameChild>();
  std::vector<NavigationPath*> made;
  // "Path7" already has the look of a path name but is the second child, so it must still become
  // "Path1".
  for (const char* name : {"north", "Path7", "south"}) made.push_back(&Child(roads, name).AddComponent<NavigationPath>());
  renamer.paths = {made[2]};  // a stale list is replaced

  renamer.RenameAndGetPaths();
  ASSERT_EQ(renamer.paths.size(), 3u);
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(renamer.paths[n].get(), made[n]) << n;
    EXPECT_EQ(made[n]->gameObject().name(), "Path" + std::to_string(n));
  }
}

TEST_F(RoadAuthoring, GetChildListsTheDirectChildrenInOrderAndNoGrandchildren) {
  GameObject& road = town_.scene().CreateGameObject("Road");
  auto& path = road.AddComponent<NavigationPath>();
  GameObject& a = Child(road, "a");
  Child(a, "a.marker");
  GameObject& b = Child(road, "b");
  // Three entries for two children: a call that appended, or overwrote only the first two, would
  // leave the wrong size.
  path.pathPoints = {&a, &a, &a};

  path.GetChildTransformInList();
  ASSERT_EQ(path.pathPoints.size(), 2u);
  EXPECT_EQ(path.pathPoints[0].get(), &a);
  EXPECT_EQ(path.pathPoints[1].get(), &b);
}

class WaypointDrawing : public RoadAuthoring {
 protected:
  // The base class builds town_ first, and chain_ must stay declared above marks_, because the
  // component is added to that object.
  WaypointDrawing() : chain_(town_.scene().CreateGameObject("Chain")), marks_(chain_.AddComponent<Generic::ShowWaypointPositions>()) {
    chain_.transform().SetPosition({100, 0, 0});  // the own object is never a point
    marks_.enable = true;
    marks_.rayColor = {0, 1, 0, 0.5f};
  }
  GameObject& chain_;
  Generic::ShowWaypointPositions& marks_;
  platform::RecordingGizmoDrawer drawer_;
};

TEST_F(WaypointDrawing, FourPointsGiveThreeLinesAndThreeSpheresNoneAtTheFirst) {
  const std::vector<Vector3> at{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {2, 0, 1}};
  for (std::size_t i = 0; i < at.size(); ++i) Child(chain_, "p" + std::to_string(i), at[i]);

  marks_.OnDrawGizmos(drawer_);
  ASSERT_EQ(drawer_.lines.size(), 3u);
  ASSERT_EQ(drawer_.spheres.size(), 3u);
  // Line and sphere i - 1 belong to point i: the first line runs from p0 to p1 and the first
  // sphere sits at p1.
  for (std::size_t i = 1; i < at.size(); ++i) {
    EXPECT_EQ(drawer_.lines[i - 1].from, at[i - 1]);
    EXPECT_EQ(drawer_.lines[i - 1].to, at[i]);
    EXPECT_EQ(drawer_.spheres[i - 1].center, at[i]);
    EXPECT_FLOAT_EQ(drawer_.spheres[i - 1].radius, 0.3f);
    EXPECT_EQ(drawer_.spheres[i - 1].color, marks_.rayColor);
  }
  EXPECT_EQ(marks_.path_objs.size(), 4u);
}

TEST_F(WaypointDrawing, PointsAreTheActiveDescendantsDepthFirst) {
  GameObject& a = Child(chain_, "a", {1, 0, 0});
  Child(a, "a1", {2, 0, 0});
  GameObject& hidden = Child(chain_, "hidden", {9, 9, 9});
  // This object is active itself; it drops out because its parent is switched off.
  Child(hidden, "underHidden", {8, 8, 8});
  hidden.SetActive(false);
  Child(chain_, "b", {3, 0, 0});

  marks_.OnDrawGizmos(drawer_);
  std::vector<std::string> names;
  for (const auto& point : marks_.path_objs) names.push_back(point->name());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b"}));
  ASSERT_EQ(drawer_.lines.size(), 2u);
  // The second line leaves the nested a1 and goes straight to b, so depth does not break the
  // chain.
  EXPECT_EQ(drawer_.lines[1].from, Vector3(2, 0, 0));
  EXPECT_EQ(drawer_.lines[1].to, Vector3(3, 0, 0));
}

TEST_F(WaypointDrawing, NothingIsDrawnWhenDisabledOrWithFewerThanTwoPoints) {
  Child(chain_, "only", {1, 0, 0});
  marks_.OnDrawGizmos(drawer_);
  EXPECT_TRUE(drawer_.lines.empty());
  EXPECT_TRUE(drawer_.spheres.empty());

  Child(chain_, "second", {2, 0, 0});
  // Two points would give one line, so here the switch alone keeps the drawer empty.
  marks_.enable = false;
  marks_.OnDrawGizmos(drawer_);
  EXPECT_TRUE(drawer_.lines.empty());
  EXPECT_TRUE(drawer_.spheres.empty());
}

}  // namespace
