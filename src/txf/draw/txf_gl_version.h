// Which OpenGL version a renderer offers, for the calls that use what came
// after GL 1.1 only where it is there. Private to the library.
#pragma once

namespace txf_detail {

struct GlVersion {
  int major = 0, minor = 0;

  bool atLeast(int wantedMajor, int wantedMinor) const {
    return major > wantedMajor || (major == wantedMajor && minor >= wantedMinor);
  }

  // The version a GL_VERSION string names ("major.minor[.release] [vendor
  // information]"); 0.0, older than any, for null (no context current) and
  // for a string that does not begin with one (OpenGL ES's "OpenGL ES 3.2
  // ...", which the fixed-function calls never meet). Read by hand: it is
  // read on draws, and sscanf costs more than drawing a short text.
  static GlVersion of(const char* version) {
    auto number = [&](int& value) {
      if (*version < '0' || *version > '9')
        return false;
      for (value = 0; *version >= '0' && *version <= '9'; ++version)
        value = value < 1000 ? 10 * value + (*version - '0') : value;
      return true;
    };
    GlVersion v;
    if (!version || !number(v.major) || *version++ != '.' || !number(v.minor))
      return {};
    return v;
  }
};

} // namespace txf_detail
