// Examples 2 (projected cube) and 3 (clipped sphere) in real windows.
#include "harness.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace harness;

namespace {

struct Started {
  std::unique_ptr<App> app;
  Window window;
};

Started startExample(const std::string& number) {
  auto app = App::start({number});
  auto window = app->waitForFirstFrame();
  if (!window)
    ADD_FAILURE() << "no window; stdout: " << app->output() << " stderr: " << app->errors();
  return {std::move(app), window.value_or(Window(0))};
}

} // namespace

TEST(ProjectedCube, DrawsWhereTheProjectionPutsIt) {
  auto [app, window] = startExample("2");
  EXPECT_EQ(window.title(), "gltour");
  const Rect g = window.geometry();
  EXPECT_EQ(g.x, 100);
  EXPECT_EQ(g.y, 100);
  EXPECT_EQ(g.width, 500);
  EXPECT_EQ(g.height, 500);
  const Image picture = window.settle();
  const auto box = picture.bounds(colours::white, 60);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->x, 202, 2) << describe(*box);
  EXPECT_NEAR(box->y, 154, 2) << describe(*box);
  EXPECT_NEAR(box->width, 96, 3) << describe(*box);
  EXPECT_NEAR(box->height, 193, 3) << describe(*box);
}
