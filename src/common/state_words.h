// The words the examples' help texts and toggle messages use for a flag; each
// example says which pair it uses.
#pragma once

// "On" for a set flag, "Off" for a clear one.
constexpr const char* onOff(bool flag) {
  return flag ? "On" : "Off";
}

// "on" / "off", in lower case.
constexpr const char* lowerOnOff(bool flag) {
  return flag ? "on" : "off";
}

// "true" / "false".
constexpr const char* trueFalse(bool flag) {
  return flag ? "true" : "false";
}

// "Yes" / "No".
constexpr const char* yesNo(bool flag) {
  return flag ? "Yes" : "No";
}
