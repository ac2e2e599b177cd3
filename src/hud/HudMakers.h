#pragma once
// The resource loader's maker of a main-screen window kept in one global: the window is
// made, its global set, and the global cleared when the loader frees its objects.
#include <memory>
#include <string_view>

#include "shell/DZ_Loader.h"

template <class T>
void SetWindowMaker(std::string_view ClassName, T*& Global) {
  SetLoaderMaker(ClassName, TLoaderMaker{[&Global](const TLoaderSlot&) -> TSe_Owned<> {
                                           auto window = std::make_unique<T>();
                                           Global = window.get();
                                           return window;
                                         },
                                         [&Global] { Global = nullptr; }});
}
