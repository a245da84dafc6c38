#pragma once

// What a scene's nodes and objects reach their scene by: its index of names,
// what records their changes for the undo, and the host's call log. One for
// each scene, where it stays while the scene moves.

namespace simhost {

class CallLog;
class ChangeRecorder;
class NodeNameIndex;

struct SceneHome {
    NodeNameIndex* names = nullptr;
    ChangeRecorder* history = nullptr;
    CallLog* log = nullptr;
};

}  // namespace simhost
