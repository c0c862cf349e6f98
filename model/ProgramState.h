#pragma once
// The one object that owns the program's state. Each subsystem keeps its state in a struct of its
// own, declared in its own header with an accessor beside it (ModelSt(), ...); this object holds
// them without knowing their types, so no header includes every subsystem's state and a change to
// one struct rebuilds only that subsystem and its users.
//
// A struct's default member initialisers are its start values. A test's fresh start puts every
// struct back to them with Reset(); the program itself never does: its error restart resets what
// start-up and the memory clearing reset, and keeps the rest (the recovery copy's path, the
// restart-once guard).
//
// Structs are reset in place, never replaced, so a reference taken to a member stays valid for
// the whole run.
//
// Wiring (the hooks table through which a lower folder reaches a tool above it) is held here too,
// but is no state of the run: it is filled once by the application and only names where a call
// goes. Reset() passes over it, so a test's fresh start keeps the application's routes instead of
// leaving the lower folders with nothing to call.
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace qb {

class ProgramState {
public:
    // Defined here so that the accessors of the state structs, called in the innermost loops of
    // the force field, inline it. Never destroyed: the windows and pictures the state refers to
    // must not be torn down after the application object, and what it holds stays reachable to
    // the very end of the process.
    static ProgramState& Instance()
    {
        static ProgramState* const state = new ProgramState();
        return *state;
    }

    // The state struct of type T, made with its start values at first use. Static: an accessor
    // called in the innermost loops checks only its own type's first use, not the program
    // state's as well.
    template <typename T>
    static T& Get()
    {
        // The address never changes (Reset works in place), so each type looks itself up once.
        static T* const state = &Instance().Make<T>(true);
        return *state;
    }

    // The wiring struct of type T, made empty at first use and never touched by Reset().
    template <typename T>
    T& Wiring()
    {
        static T* const wiring = &Instance().Make<T>(false);
        return *wiring;
    }

    // Every state struct back to its start values; wiring stays as it is.
    void Reset();

    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

private:
    ProgramState() = default;
    ~ProgramState();

    template <typename T>
    T& Make(bool resettable)
    {
        auto& slot = slots_[std::type_index(typeid(T))];
        if (!slot.object) {
            slot.object = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
            if (resettable) slot.reset = [](void* p) { *static_cast<T*>(p) = T(); };
        }
        return *static_cast<T*>(slot.object.get());
    }

    struct Slot {
        std::shared_ptr<void> object;
        void (*reset)(void*) = nullptr;  // none for wiring
    };
    std::unordered_map<std::type_index, Slot> slots_;
};

} // namespace qb
