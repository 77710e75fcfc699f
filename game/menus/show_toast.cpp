/*
 * Shows an Android toast in two steps that may run on different threads. showToastMessage leaves
 * the text and the activity in static fields and posts showToast, which takes them out again and
 * builds the toast. A mutex covers the fields on both sides but is released before the posted
 * call.
 */
#include "game/menus/show_toast.h"

#include <utility>

#include "engine/core/log.h"

namespace bv {

std::string ShowToast::toastString;
BridgeObject ShowToast::currentActivity;
std::mutex ShowToast::fieldsMutex;

void ShowToast::showToastMessage(std::string toastMsg) {
    BridgeObject activity;
    {
        std::lock_guard lock(fieldsMutex);
        BridgeClass player("org.binrovia.engine.PlayerActivity");
        currentActivity = player.getStatic<BridgeObject>("currentActivity");
        toastString = std::move(toastMsg);
        activity = currentActivity;
    }
    // Android runs the runnable at once if the caller is already on the UI thread. showToast would
    // then lock the same non-recursive mutex, so the lock must be released before this call.
    activity.call("runOnUiThread", {BridgeRunnable{&ShowToast::showToast}});
}

void ShowToast::showToast() {
    Log::debug("Running on UI thread");
    BridgeObject activity;
    std::string text;
    {
        std::lock_guard lock(fieldsMutex);
        activity = currentActivity;
        text = toastString;
    }
    const auto context = activity.call<BridgeObject>("getApplicationContext");
    const BridgeClass toastClass("android.widget.Toast");
    const auto message = BridgeObject::construct("java.lang.String", {text});
    const int duration = toastClass.getStatic<int>("LENGTH_SHORT");
    toastClass.callStatic<BridgeObject>("makeText", {context, message, duration}).call("show");
}

}  // namespace bv
