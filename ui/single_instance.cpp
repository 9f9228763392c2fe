#include "single_instance.h"

#include <memory>
#include <string>

#include "win32_failure.h"

namespace {

constexpr const wchar_t* instanceKey = SingleInstance::key;
constexpr const wchar_t* windowProperty = SingleInstance::property;
// Named by the atom's key, in the user's session: the atom table's and the
// windows' own scope.
const std::wstring guardMutexName = std::wstring(L"Local\\") + instanceKey;
// The guard's steps take milliseconds; an instance that holds the mutex
// longer hangs, and this one starts rather than hang with it.
constexpr DWORD longestWait = 5000;

// More than any number of instances could have left.
constexpr int staleReferencesDeleted = 1000;

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle) CloseHandle(handle);
    }
};

// The guard's steps run one instance at a time while one of these lives.
// Finding the atom and adding it are two steps: two starts at the same
// moment could both find none and both run, or one could take the other's
// atom, added but not yet on its window, for a stale one and delete it.
// Without the mutex (the system refuses it, or its holder hangs) the steps
// run as they would without a rival.
class GuardSteps {
public:
    GuardSteps() : mutex_(CreateMutexW(nullptr, FALSE, guardMutexName.c_str())) {
        if (!mutex_) return;
        const DWORD waited = WaitForSingleObject(mutex_.get(), longestWait);
        // Abandoned: an instance ended inside the steps; what it left is
        // an atom without a window, which claim replaces.
        held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    GuardSteps(const GuardSteps&) = delete;
    GuardSteps& operator=(const GuardSteps&) = delete;
    ~GuardSteps() {
        if (held_) ReleaseMutex(mutex_.get());
    }

private:
    std::unique_ptr<void, HandleCloser> mutex_;
    bool held_ = false;
};

struct Search {
    ATOM atom;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    const auto value = reinterpret_cast<ULONG_PTR>(GetPropW(window, windowProperty));
    if (value != 0 && value == search->atom) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND windowCarrying(ATOM atom) {
    Search search{atom, nullptr};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

HWND SingleInstance::findRunningWindow() {
    const ATOM atom = GlobalFindAtomW(instanceKey);
    return atom ? windowCarrying(atom) : nullptr;
}

bool SingleInstance::claim(HWND window) {
    const GuardSteps serialised;
    if (const ATOM existing = GlobalFindAtomW(instanceKey)) {
        if (HWND running = windowCarrying(existing); running && running != window) {
            // Asynchronously: a first instance that hangs must not hang this one.
            if (IsWindowVisible(running)) ShowWindowAsync(running, SW_RESTORE);
            SetForegroundWindow(running);
            return false;
        }
        // Stale: no window carries it. Every reference goes: two instances
        // that ended without deleting theirs (killed, or started together
        // before the guard was serialised) left it with two.
        for (int reference = 0; reference < staleReferencesDeleted && GlobalFindAtomW(instanceKey) == existing;
             ++reference) {
            GlobalDeleteAtom(existing);
        }
    }
    SetLastError(0);
    const ATOM atom = GlobalAddAtomW(instanceKey);
    if (!atom) throw Win32Failure("无法添加单实例标记 (GlobalAddAtom)");
    SetLastError(0);
    if (!SetPropW(window, windowProperty, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(atom)))) {
        const DWORD error = GetLastError();
        GlobalDeleteAtom(atom);
        throw Win32Failure("无法在主窗口上记下单实例标记 (SetProp)", error);
    }
    atom_ = atom;
    window_ = window;
    return true;
}

void SingleInstance::release() {
    if (!window_ && !atom_) return;
    // A start meanwhile finds both the atom and the window, or neither.
    const GuardSteps serialised;
    if (window_) RemovePropW(window_, windowProperty);
    if (atom_) GlobalDeleteAtom(atom_);
    window_ = nullptr;
    atom_ = 0;
}
