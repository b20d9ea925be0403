/*
 * Checks the designed widgets by placing each in the fixture's window, tapping it or moving
 * virtual time, and comparing its reported state with the pixels it paints. Many tests loop over a
 * table of presets. In those loops useDesign() comes before the widget is built, and widgets
 * placed in the window are deleted at the end of each round so that they don't pile up there.
 * Expected colours are looked up by key in the active style, so they follow the preset instead of
 * being fixed values.
 */
#include "app/services/service_assets.h"
#include "core/services/service_drovik_build_config.h"
#include "core/services/style_switch.h"
#include "kit_fixture.h"
#include "support/errors.h"
#include "support/registry/registry.h"
#include "test_env.h"
#include "views/widgets/designed/kit_style.h"
#include "views/widgets/designed/widget_app_button.h"
#include "views/widgets/designed/widget_app_button_secondary.h"
#include "views/widgets/designed/widget_app_divider.h"
#include "views/widgets/designed/widget_app_field.h"
#include "views/widgets/designed/widget_app_icon.h"
#include "views/widgets/designed/widget_app_progress_indicator.h"
#include "views/widgets/designed/widget_app_scaffold.h"
#include "views/widgets/designed/widget_dish_placeholder.h"
#include "views/widgets/designed/widget_shimmer_placeholder.h"

namespace gs {
namespace {

using namespace std::chrono_literals;
using test::keyColor;
using test::sameColor;

const QStringList kStyles{"basic", "classic", "modern"};

class DesignedKit : public test::KitTest {
 protected:
  // A primary button whose action takes a second and counts its runs.
  WidgetAppButton* slowButton() {
    return place(new WidgetAppButton("Повторить", 50,
                                     [this]() -> QCoro::Task<> {
                                       // Counted before the wait, so runs tells how many actions
                                       // have started, including one still in progress.
                                       ++runs;
                                       co_await delay(1000ms);
                                     }),
                 QSize(300, 50));
  }
  int runs = 0;
};

// The press takes 100 ms and the action runs at its end, so the checks sit on both sides of that
// moment.
TEST_F(DesignedKit, HapticPressShrinksTheChildThenRunsTheAction) {
  auto* child = new QWidget;
  auto* haptic = place(new HapticWidget(child), QSize(200, 100));
  bool tapped = false;
  haptic->setOnTap([&]() -> QCoro::Task<> {
    // Makes the lambda a coroutine, as its return type requires, although it has nothing to wait
    // for.
    tapped = true;
    co_return;
  });
  test::click(haptic, {10, 10});
  time->advance(99ms);
  EXPECT_FALSE(tapped) << "the action waits for the press";
  EXPECT_LT(child->width(), 200);
  time->advance(1ms);
  EXPECT_TRUE(tapped);
  // 95 % of 200 x 100 is 190 x 95. The 10 spare pixels of width put 5 on the left, and half of the
  // 5 spare in height, 2.5, rounds to 3 at the top.
  EXPECT_EQ(child->geometry(), QRect(5, 3, 190, 95)) << "95 % about the centre at full press";
  time->advance(200ms);
  EXPECT_EQ(child->geometry(), haptic->rect());
}

// Counted from the first tap, the second comes at 50 ms, the first check at 350 ms while the
// one-second action is still going, and the next at 1350 ms when it is over and a new tap counts
// again.
TEST_F(DesignedKit, TwoQuickTapsRunASlowActionOnceAndItsEndAllowsTheNext) {
  useDesign("basic");
  auto* button = slowButton();
  test::click(button, {150, 25});
  time->advance(50ms);
  test::click(button, {150, 25});
  time->advance(300ms);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(button->isBusy());
  time->advance(1000ms);
  EXPECT_FALSE(button->isBusy());
  test::click(button, {150, 25});
  time->advance(200ms);
  EXPECT_EQ(runs, 2);
}

TEST_F(DesignedKit, AFailingActionClearsTheBusyFlagAndPropagates) {
  auto* button = place(new WidgetAppButton("x", 50,
                                           []() -> QCoro::Task<> {
                                             // The exception comes after a suspension, so it has
                                             // to travel through the awaiting tasks and is not
                                             // thrown out of the call to tap().
                                             co_await delay(10ms);
                                             throw StateError("refused");
                                           }),
                       QSize(100, 50));
  // Calling tap() directly gives the test a task that can hold the exception, and it skips the 100
  // ms press, so 10 ms are enough for the action to end.
  test::TaskProbe<void> tap(button->tap());
  time->advance(10ms);
  ASSERT_TRUE(tap.done());
  EXPECT_TRUE(tap.failed());
  EXPECT_FALSE(button->isBusy());
}

TEST_F(DesignedKit, DisabledButtonIgnoresTapsAndShowsItsStyleColour) {
  struct Case {
    const char* preset;
    const char* enabledFill;
    const char* disabledFill;
  };
  for (const Case& c :
       {Case{"basic", "general", "basic_1"}, Case{"classic", "general", "secondary"},
        Case{"modern", "secondary", "dark_1"}}) {
    SCOPED_TRACE(c.preset);
    useDesign(c.preset);
    auto* button = slowButton();
    const QPoint fillPoint(20, 25);  // inside the corner radius, left of the text
    EXPECT_TRUE(sameColor(test::pixel(button, fillPoint), keyColor(c.enabledFill)));
    button->setEnabled(false);
    // The fill changes gradually, so the pixel is sampled only after the fade has finished.
    time->advance(ButtonFace::kColorFade);
    QColor disabled = keyColor(c.disabledFill);
    // In modern the disabled fill has plain_1 over it at alpha 26, about a tenth, so the expected
    // colour is mixed the same way.
    if (isModern()) disabled = test::blend(disabled, withAlpha(keyColor("plain_1"), 26));
    EXPECT_TRUE(sameColor(test::pixel(button, fillPoint), disabled));
    test::click(button, {150, 25});
    time->advance(300ms);
    // Stays 0 through all three presets, because the only tap in each round falls on a disabled
    // button.
    EXPECT_EQ(runs, 0);
    delete button;
  }
}

// Pins the order in which the underline picks its colour: error first, then focus, then the colour
// given in the options. The caption changes only with the error.
TEST_F(DesignedKit, FieldInErrorShowsCaptionAndUnderlineInErrorWhateverItsFocus) {
  struct Case {
    const char* preset;
    const char* captionKey;
    const char* focusKey;
  };
  for (const Case& c :
       {Case{"basic", "general_v2", "basic_3"}, Case{"classic", "secondary", "dark_1"},
        Case{"modern", "basic_1", "dark_1"}}) {
    SCOPED_TRACE(c.preset);
    useDesign(c.preset);
    WidgetAppField::Options options;
    options.hint = "код";
    options.underlineColor = Qt::gray;
    auto* field = place(new WidgetAppField(options), QSize(300, 80));
    field->setCaption("Неверный код");
    field->setCaptionShown(true);
    EXPECT_EQ(field->captionColor(), keyColor(c.captionKey));
    EXPECT_EQ(field->underlineColor(), QColor(Qt::gray));
    // Takes effect only because the fixture made its window the active one.
    field->input()->setFocus();
    EXPECT_EQ(field->underlineColor(), keyColor(c.focusKey));

    field->setError(true);
    EXPECT_EQ(field->captionColor(), keyColor("error"));
    EXPECT_EQ(field->underlineColor(), keyColor("error"));
    // Losing focus must not bring back the gray from the options while the error is set.
    field->input()->clearFocus();
    EXPECT_EQ(field->underlineColor(), keyColor("error"));
    // Reads the line's real position from its geometry, so the painted colour is checked as well
    // as the reported one.
    const QRect line = field->underline()->geometry();
    EXPECT_TRUE(sameColor(test::pixel(field, {150, line.top()}), keyColor("error")));
    time->advance(WidgetAppField::kCaptionFade);
    // The hint was given in lower case and is shown in capitals.
    EXPECT_EQ(field->input()->placeholderText(), "КОД");
    delete field;
  }
}

TEST_F(DesignedKit, DividerThicknessIsTheStyleSizeUnlessGiven) {
  struct Case {
    const char* preset;
    // Empty means that the style's own size is used; the last case shows 1.0 winning over the 1.5
    // of classic.
    std::optional<double> given;
    double expected;
  };
  for (const Case& c : {Case{"basic", {}, 1.0}, Case{"classic", {}, 1.5}, Case{"modern", {}, 2.0},
                        Case{"classic", 1.0, 1.0}}) {
    SCOPED_TRACE(std::string(c.preset) + (c.given ? " given" : ""));
    useDesign(c.preset);
    WidgetAppDivider::Options options;
    options.thickness = c.given;
    auto* divider = place(new WidgetAppDivider(options), QSize(100, 10));
    EXPECT_DOUBLE_EQ(divider->thickness(), c.expected);
    // A widget's height is a whole number of pixels, so a thickness of 1.5 takes 2.
    EXPECT_EQ(divider->height(), int(std::ceil(c.expected)));
    // Among these presets only classic uses the secondary key.
    EXPECT_EQ(divider->color(),
              keyColor(isModern() || switchSelectsBasic() ? "basic_2" : "secondary"));
    EXPECT_TRUE(sameColor(test::pixel(divider, {50, 0}), divider->color()));
    delete divider;
  }
}

TEST_F(DesignedKit, IconIsTintedWithTheGivenOrTheStyleColour) {
  // The source image is plain black, so another colour at its centre can only come from the tint.
  test::writeAsset("assets/icons/square.svg", test::squareSvg());
  for (const QString& preset : kStyles) {
    SCOPED_TRACE(preset.toStdString());
    useDesign(preset);
    auto* styled = place(new WidgetAppIcon("assets/icons/square.svg", 20), QSize(20, 20));
    EXPECT_EQ(styled->color(), styleColor("basic_3", "basic_2", "basic_3"));
    EXPECT_TRUE(sameColor(test::pixel(styled, {10, 10}), styled->color()));
    delete styled;
  }
  auto* tinted =
      place(new WidgetAppIcon("assets/icons/square.svg", 20, QColor(Qt::red)), QSize(20, 20));
  EXPECT_TRUE(sameColor(test::pixel(tinted, {10, 10}), QColor(Qt::red)));
  // No such asset is written, and the icon must cope by having no image instead of throwing.
  auto* missing = place(new WidgetAppIcon("assets/icons/none.svg", 20), QSize(20, 20));
  EXPECT_FALSE(missing->hasImage());
}

TEST_F(DesignedKit, PreloaderFileChoosesTheIndicator) {
  test::writeAsset("assets/images/loader.svg", test::squareSvg());
  // Exists but can't be decoded. That leads to the default indicator, whereas a file that is
  // absent leads to an empty one.
  test::writeAsset("assets/images/broken.png", "not a picture");
  struct Case {
    const char* file;
    WidgetAppProgressIndicator::Kind kind;
  };
  using Kind = WidgetAppProgressIndicator::Kind;
  // The address ends in loader.svg, the name of the asset written above, and that is enough to
  // find it. No loader.gif is written either, yet it gives Default where missing.png gives Empty,
  // so the extension counts before the file's presence.
  for (const Case& c :
       {Case{"", Kind::Default}, Case{"https://cdn.example/a/loader.svg", Kind::Vector},
        Case{"missing.png", Kind::Empty}, Case{"missing.svg", Kind::Empty},
        Case{"broken.png", Kind::Default}, Case{"loader.gif", Kind::Default}}) {
    SCOPED_TRACE(c.file);
    // The service is a singleton, so it is dropped and registered anew for each case; otherwise
    // init() would run on the instance that served the previous file.
    Registry::instance().unregister<ServiceAssets>();
    Registry::instance().registerLazySingleton<ServiceAssets>();
    Json design = Json::object();
    // For the empty name the key is left out of the design altogether, which is not the same as an
    // empty value.
    if (*c.file) design["preloader_file"] = c.file;
    useDesign("basic", design);
    auto task = locate<ServiceAssets>()->init();
    // Loading has to finish before the indicator is built, since its kind is checked straight
    // away.
    test::runTask(std::move(task));
    auto* indicator = place(new WidgetAppProgressIndicator, QSize(60, 60));
    EXPECT_EQ(indicator->kind(), c.kind);
    if (c.kind == Kind::Empty) {
      // An empty indicator asks for no space and paints nothing, even when it is given 60 x 60 as
      // here.
      EXPECT_EQ(indicator->sizeHint(), QSize(0, 0));
      EXPECT_EQ(test::pixel(indicator, {30, 30}).alpha(), 0);
    }
    delete indicator;
  }
}

TEST_F(DesignedKit, DefaultIndicatorMarksTakeTheStyleColourAndShapeAndTurn) {
  struct Case {
    const char* preset;
    const char* colorKey;
    bool round;
  };
  for (const Case& c : {Case{"basic", "general", true}, Case{"classic", "general", true},
                        Case{"modern", "secondary", false}}) {
    SCOPED_TRACE(c.preset);
    useDesign(c.preset);
    auto* indicator = place(new WidgetAppProgressIndicator, QSize(60, 60));
    // At rest the group spans (15, 12) to (45, 48); its top-left mark is (15, 12)-(27, 24).
    EXPECT_TRUE(sameColor(test::pixel(indicator, {21, 18}), keyColor(c.colorKey)));
    // The corner of the mark's square is transparent when the mark is round and filled when it is
    // not.
    EXPECT_EQ(test::pixel(indicator, {15, 12}).alpha() > 128, !c.round) << "the mark's corner";
    time->advance(125ms);
    EXPECT_EQ(test::pixel(indicator, {21, 18}).alpha(), 0) << "an eighth of a turn moved the mark";
    // Completes the 1000 ms turn, 125 + 875, which brings the mark back to its start; the wider
    // tolerance allows for a slightly different edge.
    time->advance(875ms);
    EXPECT_TRUE(sameColor(test::pixel(indicator, {21, 18}), keyColor(c.colorKey), 40));
    delete indicator;
  }
}

TEST_F(DesignedKit, ShimmerSweepsAHighlightOverTheBase) {
  useDesign("classic");
  auto* shimmer = place(new WidgetShimmerPlaceholder(40), QSize(400, 40));
  EXPECT_EQ(shimmer->height(), 40);
  // The base and the highlight share one colour and differ only in alpha: 77 is about 30 % of 255
  // and 153 is 60 %.
  EXPECT_EQ(shimmer->baseColor(), withAlpha(keyColor("basic_2"), 77));
  EXPECT_EQ(shimmer->highlightColor(), withAlpha(keyColor("basic_2"), 153));
  time->advance(WidgetShimmerPlaceholder::kSweep / 2);  // the band is in the middle
  EXPECT_TRUE(sameColor(test::pixel(shimmer, {200, 20}), shimmer->highlightColor(), 10));
  // Near the left edge the band has already passed, so only the base shows.
  EXPECT_TRUE(sameColor(test::pixel(shimmer, {10, 20}), shimmer->baseColor()));
}

// With no active backend configuration, an address is cut down to its file name under
// assets/images. With one active, the placeholder's path is put on the host of the debug address,
// whose own path is dropped. An unset placeholder gives the stub.
TEST_F(DesignedKit, DishPlaceholderSource) {
  using Source = WidgetDishPlaceholder::Source;
  struct Case {
    const char* placeholder;
    bool fromBackend;
    Source expected;
  };
  for (const Case& c : {
           Case{"", false, {"assets/images/dish_stub.svg", false, true, false}},
           Case{"https://cdn.example/x/Dish.PNG",
                false,
                {"assets/images/Dish.PNG", false, false, true}},
           Case{"/media/dish.SVG",
                true,
                {"https://config.example/media/dish.SVG", true, true, true}},
       }) {
    SCOPED_TRACE(c.placeholder);
    auto build = locate<ServiceDrovikBuildConfig>();
    build->setDebugUrl("https://config.example/api/config");
    build->setBackendConfigActive(c.fromBackend);
    Json design = Json::object();
    if (*c.placeholder) design["dish_placeholder"] = c.placeholder;
    useDesign("basic", design);
    // source() is static, so the choice can be tested without building a widget.
    EXPECT_EQ(WidgetDishPlaceholder::source(), c.expected);
  }
}

TEST_F(DesignedKit, DishStubIsDrawnAtTheGivenWidth) {
  test::writeAsset(WidgetDishPlaceholder::kStub, test::squareSvg());
  useDesign("basic");
  auto* stub = place(new WidgetDishPlaceholder(120), QSize(300, 300));
  EXPECT_TRUE(stub->hasImage());
  // The width of 120 holds although place() asked for 300 x 300, and the height follows it.
  EXPECT_EQ(stub->size(), QSize(120, 120));
  EXPECT_TRUE(sameColor(test::pixel(stub, {60, 60}), Qt::black));
}

TEST_F(DesignedKit, ScaffoldSystemBarsFollowStyleAndBackground) {
  struct Case {
    const char* preset;
    const char* theme;
    const char* navigationKey;
  };
  // The two classic rows differ only in the theme, which shows that the navigation bar's colour
  // depends on both the style and the theme.
  for (const Case& c : {Case{"basic", "light", "light"}, Case{"classic", "light", "superdark"},
                        Case{"classic", "dark", "basic_3"}, Case{"modern", "dark", "basic_3"}}) {
    SCOPED_TRACE(std::string(c.preset) + " " + c.theme);
    Json design = Json::object();
    design["color_theme"] = c.theme;
    useDesign(c.preset, design);
    WidgetAppScaffold page("ScreenTest", new QWidget, Qt::white);
    // Guards the dereferences below, as a scaffold may have no system bars at all, like the last
    // one in this test.
    ASSERT_TRUE(page.systemBars());
    EXPECT_EQ(page.systemBars()->navigationBar, keyColor(c.navigationKey));
    EXPECT_TRUE(page.systemBars()->darkStatusIcons) << "dark icons over a light background";
  }
  // A background this dark would call for light icons, so the dark ones can only come from the
  // white reference colour.
  WidgetAppScaffold dark("ScreenTest", new QWidget, QColor("#202020"), QColor(Qt::white));
  EXPECT_TRUE(dark.systemBars()->darkStatusIcons)
      << "the reference colour wins over the background";
  WidgetAppScaffold plain("ScreenTest", new QWidget, Qt::black, std::nullopt, false);
  EXPECT_FALSE(plain.systemBars());
}

}  // namespace
}  // namespace gs
