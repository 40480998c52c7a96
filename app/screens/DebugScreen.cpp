/*
 * Builds the developer screen: a panel that asks for a code, and a panel of tools for the service,
 * caches, time and search timings. Both panels are built together and handed to DebugLogin, whose
 * trySubmitPassword the unlock button calls. The tools act through DebugZunelAccess: buttons,
 * switches and timing fields call its methods, and the nodes it works with are given to it during
 * the build. Start values are read from the running app once, while the screen is built, and are
 * set without notice so that showing them changes nothing.
 */
#include "app/screens/DebugScreen.h"

#include "app/dev/DebugLogin.h"
#include "app/dev/DebugZunelAccess.h"
#include "app/dev/DevHost.h"
#include "app/screens/AccountForm.h"
#include "app/screens/ScreenLayout.h"
#include "app/screens/Theme.h"
#include "app/screens/layout/Layout.h"
#include "app/search/SearchEngine.h"

#include "engine/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

#include <cstdio>
#include <functional>
#include <string>

namespace quorin {
namespace {

using namespace layout;
using Type = engine::InputField::ContentType;

constexpr int titleText = 750;
constexpr int codeText = 751;
constexpr int wrongCodeText = 752;
constexpr int unlockText = 753;
constexpr int serviceText = 754;
constexpr int productionText = 755;
constexpr int preProductionText = 756;
constexpr int clearCacheText = 757;
constexpr int clearUserDataText = 758;
constexpr int fastTimeText = 759;
constexpr int showTimesText = 760;
constexpr int cacheImagesText = 761;
constexpr int resyncValuesText = 762;
constexpr int timingsText = 763;
constexpr int totalText = 764;
constexpr int partitionText = 765;
constexpr int tickText = 766;
constexpr int firstTimeText = 767;
constexpr int extraTimeText = 768;
constexpr int refusedText = 769;
constexpr int toolsText = 770;
constexpr int resyncText = 771;

// Codes are short; a timing is a few digits.
constexpr std::size_t codeCap = 64;
// The limit counts characters, the decimal point included: 0.25 uses four of the eight.
constexpr std::size_t timingCap = 8;
constexpr float rowHeight = theme::Units(5);
constexpr float timingFieldWidth = theme::Units(12);
constexpr float switchWidth = theme::Units(5);
constexpr float switchHeight = theme::Units(3);
constexpr float knobSize = theme::Units(2);
// Half of what the knob leaves of the track's height, (3 - 2) / 2 = 0.5 units, so the gap at its
// side equals those above and below a centred knob.
constexpr float knobInset = (switchHeight - knobSize) / 2;

using Setter = void (DebugZunelAccess::*)(const std::string&);

// The value the design gives a timing now, as its field shows it.
std::string Seconds(float value)
{
    // %g gives at most six significant digits and drops trailing zeros, so 10 becomes "10" and 0.5
    // becomes "0.5". With a sign and an exponent the text still fits well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// One timing: its name on the left, its field on the right; the field hands
// its text to the setter when the user leaves it.
Element TimingRow(
    int label, const std::string& name, float current, engine::Handle<DebugZunelAccess> tools, Setter setter)
{
    // clang-format off
    return Row().name(name + "_row").fillWidth().height(rowHeight).spacing(theme::Units(1)).align(Align::Left)(
        Text(label, theme::text::body).grow(),
        Input(label).name(name).size(timingFieldWidth, rowHeight).inputType(Type::DecimalNumber)
            .with([tools, setter, current](engine::Node& node) {
                auto& field = *node.GetComponent<engine::InputField>();
                field.characterLimit = timingCap;
                // Set without notice, because showing the present value is not an edit by the
                // user.
                field.SetTextWithoutNotify(Seconds(current));
                // The setter is a pointer to a member function, so one kind of row serves all ten
                // timings. The handle is checked first, since editing may end while the screen is
                // being taken down.
                field.onEndEdit.AddDesignListener([tools, setter](const std::string& text) {
                    if (DebugZunelAccess* access = tools.getIfAlive())
                        (access->*setter)(text);
                });
            }));
    // clang-format on
}

// An on/off switch with its label: the track in the divider colour with
// its knob on the left while off, filled with the accent and the knob on
// the right while on. The whole row takes the tap.
Element Switch(int label, const std::string& name, std::function<void(engine::Toggle&)> setup)
{
    // clang-format off
    return Row().name(name).fillWidth().height(rowHeight).spacing(theme::Units(1)).align(Align::Left)
            .background(theme::invisible)
            .with([setup = std::move(setup)](engine::Node& node) {
                // Written above the children but run once they are built, as the lookup of the
                // track below requires. Renaming "track" or "on" breaks that path.
                auto& toggle = node.AddComponent<engine::Toggle>();
                // The accent fill and the right-hand knob both hang under this one node, which is
                // as large as the track. Showing it therefore covers the off knob, and hiding it
                // brings that knob back.
                toggle.graphic = *node.Find("track/on");
                // Comes last, so the caller sets the start state on a toggle that already has its
                // graphic.
                setup(toggle);
            })(
        Text(label, theme::text::body).grow(),
        Stack().name("track").size(switchWidth, switchHeight).background(theme::divider)(
            Free().name("off_knob").size(knobSize, knobSize).alignSelf(Align::Left).offset({ knobInset, 0 })
                .background(theme::textSecondary),
            Free().name("on").size(switchWidth, switchHeight).background(theme::accent)(
                Free().name("on_knob").size(knobSize, knobSize).alignSelf(Align::Right).offset({ -knobInset, 0 })
                    .background(theme::background))));
    // clang-format on
}

// Passes DebugLogin what it needs to judge a code: the input through `bind`, and the panel and the
// error line as nodes through callbacks. The input has an empty change callback because the code
// is only submitted with the button.
Element UnlockPanel(DebugLogin& login)
{
    const engine::Handle<DebugLogin> panel(login);
    // clang-format off
    return Column().name("login_panel").fillWidth().spacing(theme::Units(1)).align(Align::Top)
            .with([panel](engine::Node& node) { panel->tunningLoginPanel = node; })(
        Text(codeText, theme::text::bodySecondary).name("code_label").fillWidth(),
        accountform::Field(codeText, codeCap, [](const std::string&) {}, Type::Password).name("code_field")
            .bind(login.tunningPassword),
        accountform::ErrorLine(wrongCodeText).name("wrong_code")
            .with([panel](engine::Node& node) { panel->tunningWrongPassword = node; }),
        Spacer(theme::Units(1)),
        PrimaryButton(unlockText).name("unlock_button").onClick([panel] { panel->trySubmitPassword(); }));
    // clang-format on
}

// Builds one column of five timings, for normal searches or for resyncs. `resync` picks the value
// and the setter of each row together, so a new row must name both pairs or it would show one
// timing and change another. The resync column starts hidden, the normal one shown.
Element Timings(const std::string& name, int heading, engine::Handle<DebugZunelAccess> tools, bool resync)
{
    // Without a search engine the rows show the defaults of SearchEvents. The values are copied
    // here, so a later change elsewhere does not reach fields already built.
    const SearchEngine* engine = DevHost::Current().searchEngine();
    const SearchEvents design = engine ? engine->audioSearchEvents : SearchEvents {};
    // Keeps the node names of the two columns apart: "total_field" in one, "resync_total_field" in
    // the other.
    const std::string prefix = resync ? "resync_" : "";
    using A = DebugZunelAccess;
    // clang-format off
    Element column = Column().name(name).fillWidth().spacing(theme::Units(0.5f)).align(Align::Top)(
        Text(heading, theme::text::heading).fillWidth(),
        TimingRow(totalText, prefix + "total_field",
            resync ? design.resync_maxSearchingInterval : design.maxSearchingInterval, tools,
            resync ? &A::SetResyncTotal : &A::SetTotal),
        TimingRow(partitionText, prefix + "partition_field",
            resync ? design.resync_sendingInterval : design.sendingInterval, tools,
            resync ? &A::SetResyncPartition : &A::SetPartition),
        TimingRow(tickText, prefix + "tick_field",
            resync ? design.resync_askResultsInterval : design.askResultsInterval, tools,
            resync ? &A::SetResyncTick : &A::SetTick),
        TimingRow(firstTimeText, prefix + "first_time_field",
            resync ? design.resync_firstTime : design.firstTime, tools,
            resync ? &A::SetResyncFirstTime : &A::SetFirstTime),
        TimingRow(extraTimeText, prefix + "extra_time_field",
            resync ? design.resync_extraAskingTime : design.extraAskingTime, tools,
            resync ? &A::SetResyncExtraTime : &A::SetExtraTime));
    // clang-format on
    if (resync)
        column.hidden();
    return column;
}

// Puts the tools in a scrolling list that takes the height the rest of the screen leaves. The
// callbacks that run later hold `tools`, a handle; `access` is captured by reference only in
// switch setups, which run during the build.
Element ToolsPanel(DebugZunelAccess& access, DebugLogin& login)
{
    const engine::Handle<DebugZunelAccess> tools(access);
    const engine::Handle<DebugLogin> panel(login);
    // clang-format off
    return ScrollList().name("tools_panel").fillWidth().grow().spacing(theme::Units(1)).padding(0, theme::Units(1))
            .with([panel](engine::Node& node) { panel->tunningPanel = node; })(
        Row().name("service").fillWidth().spacing(theme::Units(1)).align(Align::Left)(
            Text(serviceText, theme::text::heading),
            Text(productionText, theme::text::textButton).name("environment_label").bind(access.environment)),
        Text("URL: ", theme::text::captionSecondary).name("url_label").fillWidth().bind(access.url),
        Row().name("environments").fillWidth().spacing(theme::Units(1))(
            PrimaryButton(productionText).name("pro_button").grow().onClick([tools] { tools->Pro(); }),
            PrimaryButton(preProductionText).name("pre_button").grow().onClick([tools] { tools->Pre(); })),
        Text(toolsText, theme::text::heading).fillWidth(),
        Row().name("clearing").fillWidth().spacing(theme::Units(3)).align(Align::Left)(
            TextButton(clearCacheText).name("clear_cache_button").padding(0, theme::Units(1))
                .onClick([tools] { tools->ClearCache(); }),
            TextButton(clearUserDataText).name("clear_user_data_button").padding(0, theme::Units(1))
                .color(theme::error).onClick([tools] { tools->ClearUserData(); })),
        Switch(fastTimeText, "fast_time_toggle", [&access, tools](engine::Toggle& toggle) {
            // The component keeps the toggle because setTimeScale, called below, takes no argument
            // and the listener drops the new value.
            access.fastTimeToggle = toggle;
            // A scale above 1 counts as fast, so the switch is right when the screen is opened
            // again with time already sped up. A scale of exactly 1 shows it off.
            toggle.SetIsOnWithoutNotify(engine::Time::Current().timeScale() > 1);
            toggle.onValueChanged.AddDesignListener([tools](bool) { tools->setTimeScale(); });
        }),
        Switch(showTimesText, "show_times_toggle", [tools](engine::Toggle& toggle) {
            // Shows the present setting; with notice, this would call SetTimeVisibility if the
            // listener were added first.
            toggle.SetIsOnWithoutNotify(DevHost::Current().IsShowTime());
            toggle.onValueChanged.AddDesignListener([tools](bool on) { tools->SetTimeVisibility(on); });
        }),
        Switch(cacheImagesText, "cache_images_toggle",
            [&access](engine::Toggle& toggle) { access.cacheImagesToggle = toggle; }),
        Switch(resyncValuesText, "resync_values_toggle", [tools](engine::Toggle& toggle) {
            // Passes the new state on to the component, which receives the two columns below as
            // normalValues and resyncValues.
            toggle.onValueChanged.AddDesignListener([tools](bool on) { tools->ResyncValues(on); });
        }),
        Timings("normal_values", timingsText, tools, false)
            .with([tools](engine::Node& node) { tools->normalValues = node; }),
        Timings("resync_values", resyncText, tools, true)
            .with([tools](engine::Node& node) { tools->resyncValues = node; }),
        accountform::ErrorLine(refusedText).name("timing_refused")
            .with([tools](engine::Node& node) { tools->timingRefused = node; }));
    // clang-format on
}

} // namespace

// Adds both components before the layout, since the panels bind their fields and nodes into them
// while being built. The code panel stands above the tools in one column.
void BuildDebugScreen(engine::Node& root)
{
    StretchToParent(root);
    Build(root, Free().name("background").background(theme::background));
    auto& tools = root.AddComponent<DebugZunelAccess>();
    auto& login = root.AddComponent<DebugLogin>();
    tools.login = login;
    // The two environment buttons use the same text IDs, so a name the component takes from these
    // matches its button.
    tools.productionText = productionText;
    tools.preProductionText = preProductionText;

    // clang-format off
    Build(root, Column().name("debug").fill().padding(accountform::viewPadding).align(Align::Top)
            .spacing(theme::Units(1))(
        Text(titleText, theme::text::title).name("title").fillWidth(),
        UnlockPanel(login),
        ToolsPanel(tools, login)));
    // clang-format on
}

} // namespace quorin
