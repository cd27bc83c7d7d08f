#pragma once
// Lets the windows answer a change in the sizes their contents ask for. A label whose text
// changed posts a layout request to its panel; the panel's layout then posts one to the
// window, which may then resize: each step needs its own turn of the event loop.

#include <QApplication>

namespace testing_support {

inline void assentarLayouts() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

} // namespace testing_support
