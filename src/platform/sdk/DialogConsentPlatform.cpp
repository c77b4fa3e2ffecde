/*
 * Draws the consent layers as panels in the game window and turns the player's clicks into one
 * ConsentAnswer. Initialize has to succeed before a layer can be shown; ShowFirstLayer or
 * ShowSecondLayer then stores the dismissal callback, and Show builds the panel from scratch. A
 * button either ends in Answer, which closes the panel and then calls the callback, or rebuilds
 * the panel through Show while the callback stays stored. m_shown, m_panel and m_onDismiss
 * describe the open layer together, while the ticks outlive it.
 */
#include "platform/sdk/DialogConsentPlatform.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::Platform::Sdk {

const char* UserInteractionName(UserInteraction interaction) {
    switch (interaction) {
    case UserInteraction::AcceptAll: return "AcceptAll";
    case UserInteraction::DenyAll: return "DenyAll";
    case UserInteraction::Granular: return "Granular";
    case UserInteraction::NoInteraction: return "NoInteraction";
    }
    // Only a value outside the enumerators gets here; it reads as no interaction.
    return "NoInteraction";
}

namespace {

// Splits a 0xRRGGBB value into channels from 0 to 1: 0xF2C14E gives 242, 193 and 78, so about
// 0.95, 0.76 and 0.31. Alpha is passed separately.
constexpr Color Rgb(int hex, float alpha = 1.0f) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}

constexpr Color UNDERLAY = Rgb(0x000000, 0.6f);
constexpr Color PANEL = Rgb(0x3A3550);
constexpr Color GOLD = Rgb(0xF2C14E);
constexpr Color TEXT = Rgb(0xF4F1EA);
constexpr Color DARK_TEXT = Rgb(0x1F1C2B);
constexpr Color SECONDARY = Rgb(0x55506B);
constexpr float PANEL_WIDTH = 1100.0f;
constexpr float PANEL_HEIGHT = 1300.0f;
constexpr float BUTTON_HEIGHT = 150.0f;

// The buttons' click subscriptions live with the panel.
class PanelSubscriptions final : public Component {
public:
    // Show adds this component to the root before any button exists; AddButton then pushes one
    // entry per button.
    std::vector<EventSubscription> subscriptions;
};

GameObject& AddNode(Scene& scene, GameObject& parent, const std::string& name, Vector2 position,
                    Vector2 size) {
    GameObject& node = scene.CreateObject(name, &parent);
    RectTransform& rect = EnsureRectTransform(node);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return node;
}

// The tick is part of the caption text, so a changed tick needs a new caption; SetTicks gets it by
// rebuilding the layer.
std::string Tick(bool ticked, const std::string& text) {
    return (ticked ? "[x] " : "[  ] ") + text;
}

} // namespace

DialogConsentPlatform::DialogConsentPlatform(DialogConsentSettings settings)
    : m_settings(std::move(settings)) {}

DialogConsentPlatform::~DialogConsentPlatform() {
    // The click handlers capture a plain this, so the panel must not outlive the platform. A
    // callback still waiting is dropped without an answer.
    if (GameObject* panel = m_panel.Get()) panel->Destroy();
}

void DialogConsentPlatform::Initialize(ReadyCallback onReady, ErrorCallback onError) {
    // A repeated call is ignored together with its callbacks, both after success and while an
    // answer is pending.
    if (m_initialized || m_initializing) return;
    Runtime* runtime = Runtime::TryCurrent();
    // Neither callback runs here, but m_initializing is still false, so a later call can try
    // again.
    if (runtime == nullptr) return;
    m_initializing = true;
    // m_initializing stays true on this path, so later calls return at the first check.
    if (m_settings.initDelay < 0.0) return; // a platform that never answers
    // The timer must not keep the platform alive, hence the weak pointer. It can only be locked if
    // the platform is owned by a shared_ptr; otherwise neither callback is called.
    std::weak_ptr<DialogConsentPlatform> weak = weak_from_this();
    runtime->Timers().Invoke({}, m_settings.initDelay,
                             [weak, onReady = std::move(onReady), onError = std::move(onError)] {
                                 const std::shared_ptr<DialogConsentPlatform> self = weak.lock();
                                 if (!self) return;
                                 // Cleared before either callback, so that after an error
                                 // Initialize may be called again, even from inside onError.
                                 self->m_initializing = false;
                                 if (!self->m_settings.initError.empty()) {
                                     if (onError) onError(self->m_settings.initError);
                                     return;
                                 }
                                 // Set before onReady, because the callback may show a layer at
                                 // once and that throws while this is false.
                                 self->m_initialized = true;
                                 if (onReady) onReady(self->m_settings.collectConsent);
                             });
}

void DialogConsentPlatform::ShowFirstLayer(DismissCallback onDismiss) {
    if (!m_initialized) throw std::logic_error("the consent platform is not initialised");
    // A callback still waiting from an earlier layer is replaced here and gets no answer.
    m_onDismiss = std::move(onDismiss);
    Show(Layer::First);
}

void DialogConsentPlatform::ShowSecondLayer(DismissCallback onDismiss) {
    if (!m_initialized) throw std::logic_error("the consent platform is not initialised");
    m_onDismiss = std::move(onDismiss);
    Show(Layer::Second);
}

void DialogConsentPlatform::SetTicks(bool analytics, bool ads) {
    m_analytics = analytics;
    m_ads = ads;
    // Only the second layer displays the ticks. In other states the values are just stored and
    // appear when that layer is next built.
    if (m_shown == Layer::Second) Show(Layer::Second);
}

bool DialogConsentPlatform::Answer(const ConsentAnswer& answer) {
    // Makes an answer count once: after the first one m_shown is None, so a second call returns
    // false and reaches no callback.
    if (m_shown == Layer::None) return false;
    // Closing comes before the callback; in the other order a layer opened by the callback would
    // be closed again here.
    Close();
    // Taken before the call: the answer may open the next layer.
    DismissCallback onDismiss = std::exchange(m_onDismiss, {});
    if (onDismiss) onDismiss(answer);
    return true;
}

// Leaves m_onDismiss alone, because Show also calls this to replace one layer by another, and the
// waiting callback must survive that.
void DialogConsentPlatform::Close() {
    if (GameObject* panel = m_panel.Get()) panel->Destroy();
    m_panel = {};
    m_shown = Layer::None;
}

void DialogConsentPlatform::Show(Layer layer) {
    Runtime* runtime = Runtime::TryCurrent();
    // Checked before Close, so a failed call leaves the current layer on screen.
    if (runtime == nullptr) throw std::logic_error("no runtime to show the consent layer in");
    Close();
    Scene& scene = runtime->Scenes().ActiveScene();
    GameObject& root = scene.CreateObject(PANEL_NAME);
    // Keeps the layer through a scene change, since the player still has to answer it.
    root.DontDestroyOnLoad();
    root.AddComponent<PanelSubscriptions>();
    root.AddComponent<Canvas>().SetSortOrder(SORT_ORDER);
    EnsureRectTransform(root).Stretch();
    GameObject& underlay = scene.CreateObject("Underlay", &root);
    EnsureRectTransform(underlay).Stretch();
    underlay.AddComponent<Image>().SetColor(UNDERLAY);
    GameObject& panel = AddNode(scene, root, "Panel", {0, 0}, {PANEL_WIDTH, PANEL_HEIGHT});
    panel.AddComponent<Image>().SetColor(PANEL);
    // Must be set before the first AddButton, which finds the subscription list through m_panel.
    m_panel = Handle<GameObject>::From(root);
    m_shown = layer;

    // Gives 502 for half and 1004 for wide. A paired button is 502 - 24 = 478 wide and centred 251
    // + 12 = 263 from the middle, so it reaches from 24 to 502: the pair has a gap of 48 and lines
    // up with the edges of a wide button.
    const float half = PANEL_WIDTH / 2.0f - 48.0f;
    const float wide = PANEL_WIDTH - 96.0f;
    if (layer == Layer::First) {
        AddLabel(panel, m_settings.title, 520.0f, 100.0f, 72.0f, true);
        AddLabel(panel, m_settings.body, 180.0f, 520.0f, 44.0f, false);
        AddButton(panel, "AcceptAll", m_settings.acceptAll, 0.0f, -230.0f, wide, true, [this] {
            Answer({UserInteraction::AcceptAll, true, true});
        });
        AddButton(panel, "DenyAll", m_settings.denyAll, -half / 2.0f - 12.0f, -430.0f, half - 24.0f, false,
                  [this] {
                      Answer({UserInteraction::DenyAll, false, false});
                  });
        // Changes the layer without answering, so the callback given to ShowFirstLayer receives
        // whatever the player chooses in the second layer.
        AddButton(panel, "Settings", m_settings.settings, half / 2.0f + 12.0f, -430.0f, half - 24.0f, false,
                  [this] { Show(Layer::Second); });
        return;
    }
    AddLabel(panel, m_settings.secondTitle, 520.0f, 100.0f, 72.0f, true);
    // Each purpose button flips its own tick and passes the other one on unchanged; SetTicks then
    // replaces the whole panel, including the clicked button.
    AddButton(panel, "AnalyticsPurpose", Tick(m_analytics, m_settings.analyticsPurpose), 0.0f, 260.0f, wide,
              false, [this] { SetTicks(!m_analytics, m_ads); });
    AddButton(panel, "AdsPurpose", Tick(m_ads, m_settings.adsPurpose), 0.0f, 80.0f, wide, false,
              [this] { SetTicks(m_analytics, !m_ads); });
    // The one button whose answer depends on the ticks. They are read at the click, not when the
    // panel is built.
    AddButton(panel, "Save", m_settings.save, 0.0f, -180.0f, wide, true, [this] {
        Answer({UserInteraction::Granular, m_analytics, m_ads});
    });
    // Accept and deny answer with fixed values here too, whatever is ticked, and leave the stored
    // ticks as they are.
    AddButton(panel, "AcceptAll", m_settings.acceptAll, -half / 2.0f - 12.0f, -400.0f, half - 24.0f, false,
              [this] {
                  Answer({UserInteraction::AcceptAll, true, true});
              });
    AddButton(panel, "DenyAll", m_settings.denyAll, half / 2.0f + 12.0f, -400.0f, half - 24.0f, false,
              [this] {
                  Answer({UserInteraction::DenyAll, false, false});
              });
}

void DialogConsentPlatform::AddLabel(GameObject& parent, const std::string& text, float y, float height,
                                     float size, bool title) {
    Scene& scene = parent.GetScene();
    Label& label = AddNode(scene, parent, title ? "Title" : "Body", {0.0f, y}, {PANEL_WIDTH - 96.0f, height})
                       .AddComponent<Label>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetWordWrap(true);
    label.SetColor(title ? GOLD : TEXT);
    label.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    label.SetRaycastTarget(false);
}

void DialogConsentPlatform::AddButton(GameObject& parent, const std::string& name, const std::string& text,
                                      float x, float y, float width, bool primary,
                                      std::function<void()> onClick) {
    Scene& scene = parent.GetScene();
    GameObject& node = AddNode(scene, parent, name, {x, y}, {width, BUTTON_HEIGHT});
    Image& image = node.AddComponent<Image>();
    image.SetColor(primary ? GOLD : SECONDARY);
    Button& button = node.AddComponent<Button>();
    button.SetTargetGraphic(&image);
    GameObject& caption = scene.CreateObject("Text", &node);
    EnsureRectTransform(caption).Stretch();
    Label& label = caption.AddComponent<Label>();
    label.SetText(text);
    label.SetFontSize(48.0f);
    label.SetColor(primary ? DARK_TEXT : TEXT);
    label.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    // The caption covers the whole button, so it must not take the pointer hit meant for the
    // button's image.
    label.SetRaycastTarget(false);
    // A click may destroy the panel (and this subscription) while its event runs: the event's snapshot
    // keeps the handler alive for that call.
    GameObject* root = m_panel.Get();
    // Without a live root there is nowhere to keep the subscription, so the button stays without a
    // handler.
    if (root == nullptr) return;
    root->GetComponent<PanelSubscriptions>()->subscriptions.push_back(
        button.ev_OnClick.Subscribe(std::move(onClick)));
}

} // namespace Torvane::Platform::Sdk
