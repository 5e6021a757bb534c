/*
 * Answers WM_GETOBJECT for a window's client area with a COM object that wraps the system's own
 * accessible object. answer() gets the libraries, sets up COM on the calling thread, has the
 * system make its object, wraps that in a Client and turns the Client into the message's result.
 * The Client answers name and description from texts it shares with the ClientAccessible, and
 * passes its other IAccessible getters on to the system's object. So a describe() also shows in
 * objects handed out earlier, and these stay valid after the ClientAccessible is gone.
 */
#include "client_accessible.h"

#include <objbase.h>
#include <oleacc.h>
#include <oleidl.h>

#include <utility>

namespace kullerfeld::win32 {

namespace {

// What of COM and the accessibility library the object needs, loaded on the
// first question and kept: by then a screen reader is asking, and asks again.
struct Libraries {
    // The modules stand before the function pointers because members are initialized in the order
    // they are declared, and each pointer is looked up in its module.
    HMODULE ole32 = LoadLibraryW(L"ole32.dll");
    HMODULE oleaut32 = LoadLibraryW(L"oleaut32.dll");
    HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    decltype(&CoInitializeEx) initialize = proc<decltype(&CoInitializeEx)>(ole32, "CoInitializeEx");
    decltype(&SysAllocString) allocString = proc<decltype(&SysAllocString)>(oleaut32, "SysAllocString");
    decltype(&CreateStdAccessibleObject) createStd =
        proc<decltype(&CreateStdAccessibleObject)>(oleacc, "CreateStdAccessibleObject");
    decltype(&LresultFromObject) lresultFrom = proc<decltype(&LresultFromObject)>(oleacc, "LresultFromObject");

    template <typename F>
    static F proc(HMODULE module, const char* name) {
        // A library that did not load and a function it lacks both give null, so ok() has only the
        // pointers to check.
        return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
    }
    [[nodiscard]] bool ok() const { return initialize && allocString && createStd && lresultFrom; }

    // The one instance is made on the first call, and the language lets just one thread construct
    // it. Nothing frees the modules, so the pointers stay good for Clients that are still held
    // elsewhere.
    static const Libraries& get() {
        static const Libraries libraries;
        return libraries;
    }
};

// CHILDID_SELF is 0 and means the object itself. A child id of 3, or a VARIANT of another type, is
// not self, and the question goes to the system's object.
bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// COM's interfaces have no virtual destructor: an object is only ever
// deleted by its own Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The system's object of the client area with the program's name and
// description. Everything else is the system's answer.
class Client final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to `system` without an AddRef; the destructor gives it
    // back.
    Client(HWND hwnd, IAccessible* system, std::shared_ptr<const ClientAccessible::Texts> texts)
        : hwnd_(hwnd), system_(system), texts_(std::move(texts)) {}
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // Both bases derive from IUnknown, so a plain cast to it would be ambiguous. It is
        // answered through IAccessible each time, since COM tells objects apart by comparing their
        // IUnknown pointers. The casts matter: the IOleWindow part lies at another address than
        // the IAccessible part.
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch)) ||
            IsEqualIID(iid, __uuidof(IAccessible))) {
            *out = static_cast<IAccessible*>(this);
        } else if (IsEqualIID(iid, __uuidof(IOleWindow))) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        // This reference belongs to the caller, who ends it with Release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because `references_` is gone once the object has deleted
        // itself.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    // IOleWindow: which window the object is of.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override {
        if (!out) return E_POINTER;
        *out = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return system_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return system_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return system_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        return system_->Invoke(id, iid, locale, flags, params, result, exception, argument);
    }

    // IAccessible: the name and the description are the program's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        // The text is read at the moment of the question, not when the object was made, so an old
        // object gives the current one.
        return isSelf(child) ? text(texts_->name, out) : system_->get_accName(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return isSelf(child) ? text(texts_->description, out) : system_->get_accDescription(child, out);
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override { return system_->get_accParent(out); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* out) override { return system_->get_accChildCount(out); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return system_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return system_->get_accValue(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        return system_->get_accRole(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        return system_->get_accState(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return system_->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return system_->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override { return system_->get_accFocus(out); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override { return system_->get_accSelection(out); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return system_->get_accDefaultAction(child, out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return system_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* out) override {
        return system_->accNavigate(direction, start, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* out) override {
        return system_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return system_->accDoDefaultAction(child);
    }
    // Name and value cannot be set from outside; the name is fixed when the ClientAccessible is
    // made.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that code outside can neither delete a Client nor put one on the stack: Release
    // is the way it ends.
    ~Client() { system_->Release(); }

    // Hands out a new BSTR, which the caller frees. An empty text gives null with S_FALSE, COM's
    // way of saying that the call worked but there is nothing to return. The allocator needs no
    // null check here: answer() makes a Client only after ok() has held.
    static HRESULT text(const std::wstring& value, BSTR* out) {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (value.empty()) return S_FALSE;  // nothing to say
        *out = Libraries::get().allocString(value.c_str());
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // Starts at 1 for the code that made the object; answer() drops that reference once the result
    // is made.
    LONG references_ = 1;
    HWND hwnd_;
    IAccessible* system_;
    std::shared_ptr<const ClientAccessible::Texts> texts_;
};

#pragma GCC diagnostic pop

}  // namespace

// The description starts empty, so readers get S_FALSE for it until the first describe().
ClientAccessible::ClientAccessible(HWND window, std::wstring name)
    : hwnd_(window), texts_(std::make_shared<Texts>(Texts{std::move(name), {}})) {}

// `result` is written only just before the return of true. After false it is as the caller left
// it, and the message can go on to DefWindowProc.
bool ClientAccessible::answer(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // The object id comes sign-extended from 32 bits.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return false;
    const Libraries& libraries = Libraries::get();
    if (!libraries.ok()) return false;
    // The object is handed over marshalled, which needs COM on this thread;
    // it stays set up, as the questions go on.
    static thread_local const bool comReady = [&] {
        // S_FALSE, for a thread that already has COM in this mode, counts as success.
        // RPC_E_CHANGED_MODE means the thread has COM in the other mode, which serves as well. The
        // outcome is kept for each thread, a failure too, so it is not tried again there.
        const HRESULT started = libraries.initialize(nullptr, COINIT_APARTMENTTHREADED);
        return SUCCEEDED(started) || started == RPC_E_CHANGED_MODE;
    }();
    if (!comReady) return false;
    IAccessible* system = nullptr;
    if (FAILED(libraries.createStd(hwnd_, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&system))) ||
        !system) {
        return false;
    }
    auto* client = new Client(hwnd_, system, texts_);
    // `wParam` goes on just as the message brought it, since the library needs it to marshal the
    // object for the asker.
    result = libraries.lresultFrom(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(client));
    // If the call above failed and took no reference, this drops the last one, which deletes the
    // client and releases the system's object with it.
    client->Release();  // the answer holds its own reference
    return true;
}

void ClientAccessible::describe(std::wstring description) {
    // Stored before the event is sent, so that a reader who asks on hearing it gets the new text.
    texts_->description = std::move(description);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

// The reference is to the shared text itself, so the next describe() changes what it shows.
const std::wstring& ClientAccessible::description() const { return texts_->description; }

}  // namespace kullerfeld::win32
