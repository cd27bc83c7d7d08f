/*
 * Reads the data key from the main settings, falling back to the default.
 */
#include "platform/datakey.h"

#include "platform/services.h"

namespace platform {

QString dataKey() {
    return settings().get(kAppMain, kDataKeySection, kDataKeySetting, kDefaultDataKey);
}

} // namespace platform
