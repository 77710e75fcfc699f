#pragma once
// ShowToast: shows a short Android toast through the engine's Android bridge. A ready utility;
// nothing in the game calls it.
#include <mutex>
#include <string>

#include "platform/android_bridge.h"

namespace bv {

class ShowToast {
  public:
    // The text of the toast to show; written by showToastMessage, read on the UI thread.
    static std::string toastString;
    // The current Android activity, as read from the player class.
    static BridgeObject currentActivity;

    // Shows `toastMsg` as a short toast: stores it and the current activity, then asks the
    // activity to run showToast on its UI thread. Returns at once.
    static void showToastMessage(std::string toastMsg);
    // The part that runs on the UI thread: builds the toast and shows it.
    static void showToast();

  private:
    // Guards the two fields, written on the main thread and read on the UI thread.
    static std::mutex fieldsMutex;
};

}  // namespace bv
