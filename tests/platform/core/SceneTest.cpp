/*
 * Checks the life of scenes, objects and components by stepping the runtime frame by frame.
 * Builders registered under a scene name fill a scene when it is loaded; recorders write their
 * callbacks to a journal, and handles, name and type lookups and the live object count show what
 * remains. Much of it turns on timing: loads and unloads act at once outside a frame but wait for
 * the end of one when asked for inside it, while destroyed objects stay alive until a frame ends.
 * The last tests change the object tree from within destroy callbacks.
 */
#include "LifecycleRecorder.h"

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Torvane::Platform;
using ::testing::ElementsAre;
using Torvane::Platform::Testing::LifecycleRecorder;

namespace {

// Plain component whose number tells one instance from another in the lookup tests.
struct Marker : Component {
    int value = 0;
};

TEST(Scene, LoadWakesAllThenEnablesAllThenStartsBeforeFirstUpdate) {
    // Declared before the harness so that it is destroyed after it; recorders still alive at the
    // end of the test can write to it safely.
    std::vector<std::string> journal;
    HeadlessHarness harness;
    harness.Scenes().RegisterScene("Menu", [&journal](Scene& scene) {
        auto& a = scene.CreateObject("a");
        a.AddComponent<LifecycleRecorder>(journal, "a");
        auto& b = scene.CreateObject("b", &a);
        b.AddComponent<LifecycleRecorder>(journal, "b");
        auto& hidden = scene.CreateObject("hidden");
        // Deactivated before the recorder is added, so this recorder gets no callback until the
        // object is activated.
        hidden.SetActive(false);
        hidden.AddComponent<LifecycleRecorder>(journal, "hidden");
        // Marks the end of the builder. No Awake may come before it, so when components wake, the
        // whole scene has been built.
        journal.push_back("built");
    });

    ASSERT_TRUE(harness.Scenes().LoadScene("Menu"));
    // Both objects wake before either is enabled, so an OnEnable can rely on the Awake of other
    // objects. The hidden one is absent.
    EXPECT_THAT(journal, ElementsAre("built", "a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"));
    journal.clear();

    harness.Step();
    // Start does not run during the load but in the first frame, and for both objects before any
    // Update.
    EXPECT_THAT(journal, ElementsAre("a.Start", "b.Start", "a.Update", "b.Update"));
    journal.clear();

    // An inactive object wakes when first activated.
    GameObject* hidden = harness.GetRuntime().FindObjectByName("hidden");
    ASSERT_NE(hidden, nullptr);
    hidden->SetActive(true);
    harness.Step();
    EXPECT_THAT(journal, ElementsAre("hidden.Awake", "hidden.OnEnable", "hidden.Start", "hidden.Update"));
    journal.clear();

    // Single-mode load destroys the old scene at once, and wakes the new one.
    ASSERT_TRUE(harness.Scenes().LoadScene("Menu"));
    // The old scene goes root by root: the tree of a and b is disabled, then destroyed, and then
    // hidden follows. The entry "built" comes after these, so the new scene is not built until the
    // old one is gone.
    EXPECT_THAT(journal,
                ElementsAre("a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy", "hidden.OnDisable",
                            "hidden.OnDestroy", "built", "a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"));
}

TEST(Scene, DestructionIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    std::vector<std::string> journal;
    HeadlessHarness harness;
    auto& parent = harness.ActiveScene().CreateObject("parent");
    auto& recorder = parent.AddComponent<LifecycleRecorder>(journal, "parent");
    auto& child = harness.ActiveScene().CreateObject("child", &parent);
    child.AddComponent<LifecycleRecorder>(journal, "child");
    // The references to these objects dangle once they are freed, so the checks after the frame go
    // through handles.
    Handle<GameObject> parentHandle = parent.GetHandle();
    Handle<GameObject> childHandle = child.GetHandle();
    Handle<LifecycleRecorder> recorderHandle = Handle<LifecycleRecorder>::From(recorder);
    harness.Step();
    journal.clear();

    parent.Destroy();
    // Destroy just marks the object and its children; the handle stays alive and no callback has
    // run yet.
    EXPECT_TRUE(parentHandle.IsAlive());
    EXPECT_TRUE(child.IsDestroyRequested());
    EXPECT_TRUE(journal.empty());
    harness.Step();
    // The whole subtree is disabled before any of it is destroyed, parent before child in both
    // passes.
    EXPECT_THAT(journal,
                ElementsAre("parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"));
    EXPECT_EQ(parentHandle.Get(), nullptr);
    EXPECT_EQ(childHandle.Get(), nullptr);
    EXPECT_EQ(recorderHandle.Get(), nullptr);
    EXPECT_EQ(harness.GetRuntime().LiveObjectCount(), 0u);
    // A second destroy of a freed object is impossible to express; destroying twice before the end is
    // harmless.
    auto& other = harness.ActiveScene().CreateObject("other");
    other.Destroy();
    // The object is already marked, so the second call changes nothing and it is still freed once.
    other.Destroy();
    harness.Step();
    EXPECT_EQ(harness.GetRuntime().LiveObjectCount(), 0u);
}

TEST(Scene, ComponentDestroyKeepsItsObjectAndDisableStopsUpdates) {
    std::vector<std::string> journal;
    HeadlessHarness harness;
    auto& object = harness.ActiveScene().CreateObject("o");
    auto& recorder = object.AddComponent<LifecycleRecorder>(journal, "r");
    harness.Step();
    recorder.SetEnabled(false);
    harness.Step();
    // The first frame updated it and the second, with the component disabled, did not.
    EXPECT_EQ(recorder.updates, 1);
    recorder.SetEnabled(true);
    harness.Step();
    EXPECT_EQ(recorder.updates, 2);
    recorder.Destroy();
    harness.Step();
    EXPECT_EQ(object.GetComponent<LifecycleRecorder>(), nullptr);
    // The component is gone, but the object that carried it still counts as alive.
    EXPECT_EQ(harness.GetRuntime().LiveObjectCount(), 1u);
    // Enabling again repeats OnEnable but neither Awake nor Start. Update shows up once because
    // the recorder journals just its first.
    EXPECT_THAT(journal, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.OnDisable",
                                     "r.OnEnable", "r.OnDisable", "r.OnDestroy"));
}

TEST(Scene, PersistentRootsSurviveSingleLoadsButChildrenCannotBeMarked) {
    HeadlessHarness harness;
    harness.Scenes().RegisterScene("Game", [](Scene& scene) { scene.CreateObject("game-object"); });
    auto& manager = harness.ActiveScene().CreateObject("manager");
    auto& child = harness.ActiveScene().CreateObject("manager-child", &manager);
    auto& local = harness.ActiveScene().CreateObject("local");
    auto& nested = harness.ActiveScene().CreateObject("nested", &local);
    LogCapture capture;
    // This object has a parent, so the call is refused with a warning.
    nested.DontDestroyOnLoad();
    EXPECT_TRUE(capture.Contains("only works for root objects", LogLevel::Warning));
    manager.DontDestroyOnLoad();
    // The child was never marked itself; it moves to the persistent scene along with its root.
    EXPECT_EQ(child.GetScene().Name(), SceneManager::PERSISTENT_SCENE_NAME);

    auto localHandle = local.GetHandle();
    auto managerHandle = manager.GetHandle();
    // No frame is running, so the load is finished when the call returns and the results can be
    // checked without a Step.
    harness.Scenes().LoadScene("Game");
    EXPECT_FALSE(localHandle.IsAlive());
    // Stops the test here if the object died, because the next check uses the plain reference.
    ASSERT_TRUE(managerHandle.IsAlive());
    EXPECT_EQ(manager.Children().size(), 1u);
    EXPECT_EQ(harness.ActiveScene().Name(), "Game");
    EXPECT_NE(harness.GetRuntime().FindObjectByName("game-object"), nullptr);
    EXPECT_FALSE(harness.Scenes().LoadScene("Nowhere"));
}

TEST(Scene, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    HeadlessHarness harness;
    harness.Scenes().RegisterScene("Game", [](Scene& scene) { scene.CreateObject("game-object"); });
    auto load = harness.Scenes().LoadSceneAsync("Game");
    ASSERT_NE(load, nullptr);
    // Without this permission the load may prepare the scene but not put it in place.
    load->SetAllowSceneActivation(false);
    bool completed = false;
    load->OnCompleted([&completed] { completed = true; });
    EXPECT_EQ(load->Progress(), 0.0f);
    harness.Step(5);
    // Five frames are more than the load needs to reach its limit, so it has stopped at 0.9 rather
    // than being still on its way.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    // The builder's object does not exist yet while the load is held.
    EXPECT_EQ(harness.GetRuntime().FindObjectByName("game-object"), nullptr);
    load->SetAllowSceneActivation(true);
    // One frame after permission is given, the scene is built, the callback has run and progress
    // is at 1.
    harness.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_NE(harness.GetRuntime().FindObjectByName("game-object"), nullptr);
    // An unregistered name gives a null pointer, where the direct load returns false.
    EXPECT_EQ(harness.Scenes().LoadSceneAsync("Nowhere"), nullptr);
}

TEST(Scene, LoadRequestedDuringAFrameHappensAtItsEnd) {
    HeadlessHarness harness;
    harness.Scenes().RegisterScene("Game", [](Scene& scene) { scene.CreateObject("game-object"); });
    struct Loader : Component {
        void Update() override {
            // If this took effect at once, the single-mode load would destroy the very component
            // whose Update is running. It therefore waits for the end of the frame, together with
            // the Destroy below.
            GetRuntime().Scenes().LoadScene("Game");
            Destroy();
        }
    };
    harness.ActiveScene().CreateObject("loader").AddComponent<Loader>();
    harness.Step();
    EXPECT_EQ(harness.ActiveScene().Name(), "Game");
    // The one live object is the new scene's; the loader is gone with its scene.
    EXPECT_EQ(harness.GetRuntime().LiveObjectCount(), 1u);
}

TEST(Scene, FindsTheFirstComponentOfATypeInCreationOrderInactiveIncluded) {
    HeadlessHarness harness;
    auto& first = harness.ActiveScene().CreateObject("first");
    first.SetActive(false);
    auto& a = first.AddComponent<Marker>();
    a.value = 1;
    // A second scene, so that the lookups must follow creation order across scenes instead of
    // searching one after the other.
    auto& other = harness.Scenes().CreateScene("Other");
    other.CreateObject("second").AddComponent<Marker>().value = 2;
    harness.ActiveScene().CreateObject("third").AddComponent<Marker>().value = 3;

    Runtime& runtime = harness.GetRuntime();
    ASSERT_NE(runtime.FindFirstObjectByType<Marker>(), nullptr);
    EXPECT_EQ(runtime.FindFirstObjectByType<Marker>()->value, 1);
    // Passing false leaves out inactive objects, so the first marker is skipped and the second one
    // found.
    EXPECT_EQ(runtime.FindFirstObjectByType<Marker>(false)->value, 2);
    EXPECT_EQ(runtime.FindObjectsByType<Marker>().size(), 3u);
    a.Destroy();
    // No frame has run, so the destroyed component still exists, but lookups pass over it already.
    EXPECT_EQ(runtime.FindFirstObjectByType<Marker>()->value, 2);
    EXPECT_EQ(runtime.FindFirstObjectByType<LifecycleRecorder>(), nullptr);
}

// Not a component itself, so finding it shows that lookups work for any base class a component
// has, not just for component types.
struct Probe {
    virtual ~Probe() = default;
};
// Probe is the second base, so its address usually differs from that of the Marker part; a lookup
// has to convert the pointer, not reinterpret it.
struct DerivedMarker : Marker, Probe {};

TEST(Scene, TypeLookupsFollowComponentsThatComeAndGoAndFindDerivedTypes) {
    HeadlessHarness harness;
    Runtime& runtime = harness.GetRuntime();
    auto& plain = harness.ActiveScene().CreateObject("plain").AddComponent<Marker>();
    plain.value = 1;
    // The first queries build the per-type lists; what comes later must join them in creation order.
    EXPECT_EQ(runtime.FindFirstObjectByType<DerivedMarker>(), nullptr);
    EXPECT_EQ(runtime.FindFirstObjectByType<Probe>(), nullptr);
    // Asked before the derived object exists, so that a list for Marker is there to be extended.
    EXPECT_EQ(runtime.FindObjectsByType<Marker>().size(), 1u);
    auto& derived = harness.ActiveScene().CreateObject("derived").AddComponent<DerivedMarker>();
    derived.value = 2;
    EXPECT_EQ(runtime.FindFirstObjectByType<DerivedMarker>(), &derived);
    EXPECT_EQ(runtime.FindFirstObjectByType<Probe>(), static_cast<Probe*>(&derived));
    EXPECT_EQ(runtime.FindFirstObjectByType<Marker>(), &plain);
    // A derived component must join the list of its base type too, behind the older one.
    EXPECT_EQ(runtime.FindObjectsByType<Marker>(), (std::vector<Marker*>{&plain, &derived}));

    plain.GetGameObject().Destroy();
    // After this the first marker's memory is gone, so any list that still held its pointer would
    // hand out a dangling one.
    harness.Step(); // freed now
    EXPECT_EQ(runtime.FindFirstObjectByType<Marker>(), &derived);
    auto& later = harness.ActiveScene().CreateObject("later").AddComponent<Marker>();
    // The new marker goes to the end even though an earlier place has become free.
    EXPECT_EQ(runtime.FindObjectsByType<Marker>(), (std::vector<Marker*>{&derived, &later}));
    derived.Destroy();
    // No Step has run since Destroy, so the component is still in memory and the lookup itself has
    // to leave it out.
    EXPECT_EQ(runtime.FindFirstObjectByType<Probe>(), nullptr) << "a component being destroyed is skipped";
    EXPECT_EQ(runtime.FindFirstObjectByType<Marker>(), &later);
}

TEST(Scene, ComponentsInChildrenIncludeInactiveOnlyWhenAsked) {
    HeadlessHarness harness;
    auto& root = harness.ActiveScene().CreateObject("root");
    root.AddComponent<Marker>().value = 1;
    auto& off = harness.ActiveScene().CreateObject("off", &root);
    off.AddComponent<Marker>().value = 2;
    off.SetActive(false);
    // Active in its own right but placed under an inactive parent, which makes it inactive in the
    // hierarchy.
    harness.ActiveScene().CreateObject("deep", &off).AddComponent<Marker>().value = 3;
    harness.ActiveScene().CreateObject("on", &root).AddComponent<Marker>().value = 4;

    auto values = [](const std::vector<Marker*>& markers) {
        std::vector<int> v;
        v.reserve(markers.size());
        for (auto* m : markers) v.push_back(m->value);
        return v;
    };
    // The search includes the root's own component, and with true it also enters the inactive
    // branch.
    EXPECT_THAT(values(root.GetComponentsInChildren<Marker>(true)), ElementsAre(1, 2, 3, 4));
    // By default the inactive object is left out along with what lies below it, so 2 and 3 are
    // missing.
    EXPECT_THAT(values(root.GetComponentsInChildren<Marker>()), ElementsAre(1, 4));
    EXPECT_EQ(root.GetComponent<Marker>()->value, 1);
    EXPECT_FALSE(harness.GetRuntime().FindObjectByName("deep")->ActiveInHierarchy());
}

TEST(Scene, AdditiveScenesUnloadAtOnceOutsideAFrameAndAtTheEndInsideOne) {
    HeadlessHarness harness;
    harness.Scenes().RegisterScene("Overlay", [](Scene& scene) { scene.CreateObject("overlay-object"); });
    ASSERT_TRUE(harness.Scenes().LoadScene("Overlay", LoadSceneMode::Additive));
    // The additive load keeps the harness's starting scene, so there are two.
    EXPECT_EQ(harness.Scenes().LoadedScenes().size(), 2u);
    Scene* overlay = harness.Scenes().GetSceneByName("Overlay");
    ASSERT_NE(overlay, nullptr);
    // Outside a frame the unload is complete on return, as the lookup on the next line shows.
    EXPECT_TRUE(harness.Scenes().UnloadScene(*overlay));
    EXPECT_EQ(harness.GetRuntime().FindObjectByName("overlay-object"), nullptr);
    // Refused, because with the overlay gone no other scene would be left.
    EXPECT_FALSE(harness.Scenes().UnloadScene(harness.ActiveScene())); // the last scene stays

    harness.Scenes().LoadScene("Overlay", LoadSceneMode::Additive);
    struct Unloader : Component {
        bool ran = false;
        void Update() override {
            // A later Update would find no scene of that name and dereference a null pointer, so
            // the work is done once.
            if (ran) return;
            ran = true;
            // The call reports success when the unload has been accepted; the scene itself leaves
            // at the end of the frame.
            EXPECT_TRUE(GetRuntime().Scenes().UnloadScene(*GetRuntime().Scenes().GetSceneByName("Overlay")));
            EXPECT_NE(GetRuntime().Scenes().GetSceneByName("Overlay"), nullptr); // still there this frame
        }
    };
    auto& unloader =
        harness.Scenes().GetSceneByName("Untitled")->CreateObject("unloader").AddComponent<Unloader>();
    harness.Step();
    EXPECT_TRUE(unloader.ran);
    EXPECT_EQ(harness.Scenes().GetSceneByName("Overlay"), nullptr);
    // What is left is the unloader's object, since the overlay's object went with its scene.
    EXPECT_EQ(harness.GetRuntime().LiveObjectCount(), 1u);
}

TEST(Scene, CallbacksThatGrowOrReshapeADyingSubtreeLeaveNothingDangling) {
    HeadlessHarness harness;
    // Changes the tree from inside its own destruction: it adds a child and a component, pulls one
    // object in and pushes another out. None of these may outlive the frame or be left half
    // removed.
    struct Rebuilder : Component {
        GameObject* outsider = nullptr;
        GameObject* adopted = nullptr;
        void OnDestroy() override {
            Scene& scene = GetGameObject().GetScene();
            // Created after the subtree was marked, so it has to be caught by the teardown that is
            // already under way.
            scene.CreateObject("late-child", &GetGameObject()).AddComponent<Marker>();
            GetGameObject().AddComponent<Marker>();
            outsider->SetParent(&GetGameObject()); // joins the dying subtree
            adopted->SetParent(nullptr);           // leaves it, but was already marked
        }
    };
    auto& root = harness.ActiveScene().CreateObject("root");
    auto& adopted = harness.ActiveScene().CreateObject("adopted", &root);
    auto& outsider = harness.ActiveScene().CreateObject("outsider");
    auto& rebuilder = root.AddComponent<Rebuilder>();
    // Plain pointers are enough here, because both objects are still alive when the root's
    // OnDestroy uses them.
    rebuilder.outsider = &outsider;
    rebuilder.adopted = &adopted;
    auto& keeper = harness.ActiveScene().CreateObject("keeper");
    // Marks the root and the child named adopted, while outsider is not marked yet. That is why
    // moving adopted out later does not save it.
    root.Destroy();
    // The warning comes from the callback, which runs during the Step, so opening the capture here
    // is early enough.
    LogCapture capture;
    harness.Step();
    // Just the keeper is left: the root, the late child, the outsider and the adopted object are
    // freed in this one frame.
    EXPECT_EQ(harness.GetRuntime().LiveObjectCount(), 1u);
    EXPECT_EQ(harness.GetRuntime().FindObjectByName("keeper"), &keeper);
    // Covers both markers added during the destruction, the one on the late child and the one on
    // the root itself.
    EXPECT_EQ(harness.GetRuntime().FindFirstObjectByType<Marker>(), nullptr);
    EXPECT_TRUE(capture.Contains("while it is being destroyed", LogLevel::Warning));
    // One more frame runs over what is left, where a pointer to a freed object still on some list
    // would be used.
    harness.Step();
}

TEST(Scene, UnloadingSurvivesRootsThatGatherOtherRootsAsTheyDie) {
    HeadlessHarness harness;
    harness.Scenes().RegisterScene("Next", [](Scene&) {});
    // As its object dies, it takes another root of the same scene as a child and creates a new
    // root, so the set of roots changes while the scene is being unloaded.
    struct Gatherer : Component {
        GameObject* other = nullptr;
        void OnDestroy() override {
            other->SetParent(&GetGameObject());
            GetGameObject().GetScene().CreateObject("spawned-while-dying");
        }
    };
    auto& first = harness.ActiveScene().CreateObject("first");
    auto& second = harness.ActiveScene().CreateObject("second");
    // The gatherer sits on the older root, and its target is a root that the same unload also has
    // to destroy.
    first.AddComponent<Gatherer>().other = &second;
    // Runs outside a frame, so the old scene is torn down within this call, callbacks included.
    harness.Scenes().LoadScene("Next");
    // The new scene's builder creates nothing, so a count above zero would mean that the gathered
    // root or the object created during the unload had been left behind.
    EXPECT_EQ(harness.GetRuntime().LiveObjectCount(), 0u);
    EXPECT_EQ(harness.Scenes().LoadedScenes().size(), 1u);
}

} // namespace
