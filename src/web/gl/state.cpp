// Capabilities switched with glEnable and glDisable, the values glGet*
// returns, and the attribute stack of glPushAttrib and glPopAttrib.
#include "context.h"

#include <algorithm>
#include <cstring>

namespace softgl {

namespace {

// Maps GL names onto fields of the context and moves values through them in both directions. Two
// lookup helpers turn a name into a stored flag, so switching a capability and asking about it
// share one table. Queries are written out as floats, with a separate count of how many a name
// yields, and names without a case of their own fall back to the flag lookup. The attribute stack
// saves the State part of the context beside its mask; a pop takes the newest copy and writes the
// masked groups back.
bool* capability(Context& c, GLenum cap) {
  switch (cap) {
  case GL_LIGHTING: return &c.lighting;
  case GL_COLOR_MATERIAL: return &c.colourMaterial;
  case GL_NORMALIZE: return &c.normalize;
  case GL_POINT_SMOOTH: return &c.pointSmooth;
  case GL_LINE_SMOOTH: return &c.lineSmooth;
  case GL_POLYGON_SMOOTH: return &c.polygonSmooth;
  case GL_LINE_STIPPLE: return &c.lineStipple;
  case GL_POLYGON_STIPPLE: return &c.polygonStipple;
  case GL_CULL_FACE: return &c.cullFace;
  case GL_POLYGON_OFFSET_FILL: return &c.polygonOffsetFill;
  case GL_POLYGON_OFFSET_LINE: return &c.polygonOffsetLine;
  case GL_POLYGON_OFFSET_POINT: return &c.polygonOffsetPoint;
  case GL_TEXTURE_1D: return &c.texture1D;
  case GL_TEXTURE_2D: return &c.texture2D;
  // The coordinates S, T, R and Q sit at indices 0 to 3, the same order in which generatedTexCoord
  // writes x, y, z and w.
  case GL_TEXTURE_GEN_S: return &c.texGen[0].enabled;
  case GL_TEXTURE_GEN_T: return &c.texGen[1].enabled;
  case GL_TEXTURE_GEN_R: return &c.texGen[2].enabled;
  case GL_TEXTURE_GEN_Q: return &c.texGen[3].enabled;
  case GL_FOG: return &c.fog;
  case GL_SCISSOR_TEST: return &c.scissorTest;
  case GL_ALPHA_TEST: return &c.alphaTest;
  case GL_STENCIL_TEST: return &c.stencilTest;
  case GL_DEPTH_TEST: return &c.depthTest;
  case GL_BLEND: return &c.blend;
  case GL_DITHER: return &c.dither;
  case GL_MAP2_VERTEX_3: return &c.map2Vertex3Enabled;
  case GL_MAP2_VERTEX_4: return &c.map2Vertex4Enabled;
  case GL_AUTO_NORMAL: return &c.autoNormal;
  default: break;
  }
  // Lights are named by consecutive values, so GL_LIGHT0 + 3 gives lights[3]. The limit of 8 has
  // to agree with the answer for GL_MAX_LIGHTS and with the loop in popAttrib that restores the
  // flags.
  if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + 8)
    return &c.lights[cap - GL_LIGHT0].enabled;
  if (cap >= GL_CLIP_PLANE0 && cap < GL_CLIP_PLANE0 + 6)
    return &c.clipPlaneEnabled[cap - GL_CLIP_PLANE0];
  return nullptr;
}

ClientArray* clientArray(Context& c, GLenum array) {
  switch (array) {
  case GL_VERTEX_ARRAY: return &c.vertexArray;
  case GL_NORMAL_ARRAY: return &c.normalArray;
  case GL_COLOR_ARRAY: return &c.colourArray;
  case GL_TEXTURE_COORD_ARRAY: return &c.texCoordArray;
  default: return nullptr;
  }
}

} // namespace

void setEnabled(Context& c, GLenum cap, bool on) {
  // Client arrays are tried first and a match returns at once; capability() has no case for these
  // names and would lead to GL_INVALID_ENUM.
  if (ClientArray* array = clientArray(c, cap)) {
    array->enabled = on;
    return;
  }
  if (bool* flag = capability(c, cap))
    *flag = on;
  else
    c.setError(GL_INVALID_ENUM);
}

bool isEnabled(const Context& c, GLenum cap) {
  // The helpers hand out pointers to non-const fields, so they need a non-const context; nothing
  // is written through this one.
  Context& m = const_cast<Context&>(c);
  if (ClientArray* array = clientArray(m, cap))
    return array->enabled;
  const bool* flag = capability(m, cap);
  // A name with no flag reads as false and sets no error, unlike in setEnabled.
  return flag && *flag;
}

// Gives the number of floats getFloats writes for the same name. The two switches have to stay in
// step: a count too small here would let getFloats overrun a buffer sized from it.
int valueCount(GLenum pname) {
  switch (pname) {
  case GL_MODELVIEW_MATRIX:
  case GL_PROJECTION_MATRIX:
  case GL_TEXTURE_MATRIX: return 16;
  case GL_VIEWPORT:
  case GL_SCISSOR_BOX:
  case GL_CURRENT_COLOR:
  case GL_COLOR_CLEAR_VALUE:
  case GL_CURRENT_RASTER_POSITION:
  case GL_CURRENT_RASTER_COLOR:
  case GL_CURRENT_TEXTURE_COORDS: return 4;
  case GL_CURRENT_NORMAL: return 3;
  case GL_LINE_WIDTH_RANGE:
  case GL_POINT_SIZE_RANGE:
  case GL_DEPTH_RANGE:
  case GL_MAX_VIEWPORT_DIMS: return 2;
  default: return 1;
  }
}

// Every value as floats; glGetIntegerv and glGetDoublev convert from here.
void getFloats(Context& c, GLenum pname, float* out) {
  // Writes as many floats as the braces list, without checking the room in out; the caller must
  // supply at least valueCount(pname).
  auto put = [out](std::initializer_list<float> values) {
    std::copy(values.begin(), values.end(), out);
  };
  auto putVec = [out](const Vec4& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = v.w;
  };
  switch (pname) {
  // Only the top of the stack, its last element, is reported, so the stack must not be empty. The
  // values go out column by column, which puts a translation in out[12] to out[14].
  case GL_MODELVIEW_MATRIX: std::copy_n(c.modelview.back().m.data(), 16, out); return;
  case GL_PROJECTION_MATRIX: std::copy_n(c.projection.back().m.data(), 16, out); return;
  case GL_TEXTURE_MATRIX: std::copy_n(c.textureMatrix.back().m.data(), 16, out); return;
  case GL_VIEWPORT:
    for (int i = 0; i < 4; ++i)
      out[i] = static_cast<float>(c.viewport[i]);
    return;
  case GL_SCISSOR_BOX:
    for (int i = 0; i < 4; ++i)
      out[i] = static_cast<float>(c.scissor[i]);
    return;
  case GL_CURRENT_COLOR: putVec(c.colour); return;
  case GL_CURRENT_NORMAL: put({c.normal.x, c.normal.y, c.normal.z}); return;
  case GL_CURRENT_TEXTURE_COORDS: putVec(c.texCoord); return;
  case GL_COLOR_CLEAR_VALUE: putVec(c.clearColour); return;
  case GL_CURRENT_RASTER_POSITION: putVec(c.rasterPos); return;
  case GL_CURRENT_RASTER_COLOR: putVec(c.rasterColour); return;
  case GL_CURRENT_RASTER_POSITION_VALID: put({c.rasterPosValid ? 1.0f : 0.0f}); return;
  case GL_LINE_WIDTH: put({c.lineWidth}); return;
  case GL_LINE_WIDTH_RANGE: put({1.0f, 255.0f}); return;
  case GL_LINE_WIDTH_GRANULARITY: put({0.1f}); return;
  case GL_POINT_SIZE: put({c.pointSize}); return;
  case GL_POINT_SIZE_RANGE: put({1.0f, 255.0f}); return;
  case GL_MATRIX_MODE: put({static_cast<float>(c.matrixMode)}); return;
  case GL_SHADE_MODEL: put({static_cast<float>(c.shadeModel)}); return;
  case GL_DEPTH_BITS: put({c.hasDepth ? 24.0f : 0.0f}); return;
  case GL_STENCIL_BITS: put({c.hasStencil ? 8.0f : 0.0f}); return;
  case GL_RED_BITS:
  case GL_GREEN_BITS:
  case GL_BLUE_BITS: put({8.0f}); return;
  case GL_ALPHA_BITS: put({c.hasAlpha ? 8.0f : 0.0f}); return;
  case GL_ACCUM_RED_BITS:
  case GL_ACCUM_GREEN_BITS:
  case GL_ACCUM_BLUE_BITS:
  case GL_ACCUM_ALPHA_BITS: put({c.hasAccum ? 16.0f : 0.0f}); return;
  case GL_UNPACK_ALIGNMENT: put({static_cast<float>(c.unpackAlignment)}); return;
  case GL_PACK_ALIGNMENT: put({static_cast<float>(c.packAlignment)}); return;
  case GL_UNPACK_ROW_LENGTH: put({static_cast<float>(c.unpackRowLength)}); return;
  case GL_LIST_BASE: put({static_cast<float>(c.listBase)}); return;
  case GL_TEXTURE_BINDING_2D: put({static_cast<float>(c.bound2D)}); return;
  case GL_TEXTURE_BINDING_1D: put({static_cast<float>(c.bound1D)}); return;
  case GL_MAX_TEXTURE_SIZE: put({8192.0f}); return;
  case GL_MAX_TEXTURE_UNITS: put({1.0f}); return;
  case GL_MAX_LIGHTS: put({8.0f}); return;
  case GL_MAX_CLIP_PLANES: put({6.0f}); return;
  case GL_MAX_VIEWPORT_DIMS: put({8192.0f, 8192.0f}); return;
  case GL_MAX_MODELVIEW_STACK_DEPTH: put({32.0f}); return;
  case GL_MAX_PROJECTION_STACK_DEPTH: put({32.0f}); return;
  // Must equal the limit tested in pushAttrib.
  case GL_MAX_ATTRIB_STACK_DEPTH: put({16.0f}); return;
  case GL_MAX_LIST_NESTING: put({64.0f}); return;
  case GL_DEPTH_RANGE:
    put({static_cast<float>(c.depthNear), static_cast<float>(c.depthFar)});
    return;
  // Any remaining name is taken as a capability or client array: GL_BLEND gives 1 while blending
  // is on. A name that is neither gives 0 without an error.
  default: put({isEnabled(c, pname) ? 1.0f : 0.0f}); return;
  }
}

// The whole small state is copied at the push; the pop copies back only the
// groups its mask names.
void pushAttrib(Context& c, GLbitfield mask) {
  // The test runs before the copy, so a seventeenth push records the error and leaves the 16
  // entries as they were.
  if (c.attribStack.size() >= 16) {
    c.setError(GL_STACK_OVERFLOW);
    return;
  }
  // The cast picks out the State base of the context, so the copy holds that part alone. The mask
  // is kept beside it because the pop is given none.
  c.attribStack.emplace_back(mask, static_cast<const State&>(c));
}

void popAttrib(Context& c) {
  if (c.attribStack.empty()) {
    c.setError(GL_STACK_UNDERFLOW);
    return;
  }
  const GLbitfield mask = c.attribStack.back().first;
  // This is a copy, not a reference: the pop_back below destroys the stored entry, and the groups
  // are read after that.
  const State s = c.attribStack.back().second;
  c.attribStack.pop_back();
  State& d = c;
  // The full mask needs just one assignment of the State part. A mask of 0 removes the entry and
  // restores nothing.
  if (mask == GL_ALL_ATTRIB_BITS) {
    d = s;
    return;
  }
  // After a push with GL_LINE_BIT, changing lineWidth from 1 to 5 and pointSize from 1 to 3, a pop
  // brings lineWidth back to 1 and leaves pointSize at 3. Some fields belong to two groups, as
  // lighting does; both read the same saved copy, so the order of the groups makes no difference.
  if (mask & GL_CURRENT_BIT) {
    d.colour = s.colour;
    d.normal = s.normal;
    d.texCoord = s.texCoord;
    d.index = s.index;
    d.edgeFlag = s.edgeFlag;
    d.rasterPos = s.rasterPos;
    d.rasterPosValid = s.rasterPosValid;
    d.rasterColour = s.rasterColour;
    d.rasterTexCoord = s.rasterTexCoord;
    d.rasterDistance = s.rasterDistance;
  }
  // Mirrors the table in capability(): a capability added there needs a line here too, or this
  // group will not bring it back. The client array flags are not among them.
  if (mask & GL_ENABLE_BIT) {
    d.lighting = s.lighting;
    d.colourMaterial = s.colourMaterial;
    d.normalize = s.normalize;
    d.pointSmooth = s.pointSmooth;
    d.lineSmooth = s.lineSmooth;
    d.polygonSmooth = s.polygonSmooth;
    d.lineStipple = s.lineStipple;
    d.polygonStipple = s.polygonStipple;
    d.cullFace = s.cullFace;
    d.polygonOffsetFill = s.polygonOffsetFill;
    d.polygonOffsetLine = s.polygonOffsetLine;
    d.polygonOffsetPoint = s.polygonOffsetPoint;
    d.texture1D = s.texture1D;
    d.texture2D = s.texture2D;
    // Only the switches come back here; the modes and planes of texGen belong to GL_TEXTURE_BIT.
    for (int i = 0; i < 4; ++i)
      d.texGen[i].enabled = s.texGen[i].enabled;
    d.fog = s.fog;
    d.scissorTest = s.scissorTest;
    d.alphaTest = s.alphaTest;
    d.stencilTest = s.stencilTest;
    d.depthTest = s.depthTest;
    d.blend = s.blend;
    d.dither = s.dither;
    d.map2Vertex3Enabled = s.map2Vertex3Enabled;
    d.map2Vertex4Enabled = s.map2Vertex4Enabled;
    d.autoNormal = s.autoNormal;
    for (int i = 0; i < 8; ++i)
      d.lights[i].enabled = s.lights[i].enabled;
    d.clipPlaneEnabled = s.clipPlaneEnabled;
  }
  if (mask & GL_LINE_BIT) {
    d.lineWidth = s.lineWidth;
    d.lineSmooth = s.lineSmooth;
    d.lineStipple = s.lineStipple;
    d.lineStippleFactor = s.lineStippleFactor;
    d.lineStipplePattern = s.lineStipplePattern;
  }
  if (mask & GL_POINT_BIT) {
    d.pointSize = s.pointSize;
    d.pointSmooth = s.pointSmooth;
  }
  if (mask & GL_DEPTH_BUFFER_BIT) {
    d.depthTest = s.depthTest;
    d.depthFunc = s.depthFunc;
    d.depthWrite = s.depthWrite;
    d.clearDepth = s.clearDepth;
  }
  if (mask & GL_LIST_BIT)
    d.listBase = s.listBase;
  if (mask & GL_LIGHTING_BIT) {
    d.lighting = s.lighting;
    // Whole lights are copied, their enabled flags included. The materials below also undo what
    // applyColourMaterial has written into them since the push.
    d.lights = s.lights;
    d.materials[0] = s.materials[0];
    d.materials[1] = s.materials[1];
    d.lightModelAmbient = s.lightModelAmbient;
    d.localViewer = s.localViewer;
    d.twoSide = s.twoSide;
    d.colourMaterial = s.colourMaterial;
    d.colourMaterialFace = s.colourMaterialFace;
    d.colourMaterialMode = s.colourMaterialMode;
    d.shadeModel = s.shadeModel;
  }
  if (mask & GL_POLYGON_BIT) {
    d.cullFace = s.cullFace;
    d.cullFaceMode = s.cullFaceMode;
    d.frontFace = s.frontFace;
    d.polygonMode[0] = s.polygonMode[0];
    d.polygonMode[1] = s.polygonMode[1];
    d.polygonSmooth = s.polygonSmooth;
    d.polygonStipple = s.polygonStipple;
    d.polygonOffsetFill = s.polygonOffsetFill;
    d.polygonOffsetLine = s.polygonOffsetLine;
    d.polygonOffsetPoint = s.polygonOffsetPoint;
    d.offsetFactor = s.offsetFactor;
    d.offsetUnits = s.offsetUnits;
  }
  if (mask & GL_POLYGON_STIPPLE_BIT)
    d.polygonStippleRows = s.polygonStippleRows;
  if (mask & GL_COLOR_BUFFER_BIT) {
    d.alphaTest = s.alphaTest;
    d.alphaFunc = s.alphaFunc;
    d.alphaRef = s.alphaRef;
    d.blend = s.blend;
    d.blendSrc = s.blendSrc;
    d.blendDst = s.blendDst;
    d.dither = s.dither;
    d.drawBuffer = s.drawBuffer;
    d.clearColour = s.clearColour;
    // Plain arrays cannot be assigned with =, hence the memcpy; sizeof takes in the whole member
    // whatever its length.
    std::memcpy(d.colourWrite, s.colourWrite, sizeof d.colourWrite);
  }
  if (mask & GL_FOG_BIT) {
    d.fog = s.fog;
    d.fogMode = s.fogMode;
    d.fogColour = s.fogColour;
    d.fogDensity = s.fogDensity;
    d.fogStart = s.fogStart;
    d.fogEnd = s.fogEnd;
  }
  if (mask & GL_STENCIL_BUFFER_BIT) {
    d.stencilTest = s.stencilTest;
    d.stencilFunc = s.stencilFunc;
    d.stencilRef = s.stencilRef;
    d.stencilValueMask = s.stencilValueMask;
    d.stencilWriteMask = s.stencilWriteMask;
    d.stencilFail = s.stencilFail;
    d.stencilDepthFail = s.stencilDepthFail;
    d.stencilPass = s.stencilPass;
    d.clearStencil = s.clearStencil;
  }
  if (mask & GL_ACCUM_BUFFER_BIT)
    d.clearAccum = s.clearAccum;
  if (mask & GL_PIXEL_MODE_BIT) {
    d.zoomX = s.zoomX;
    d.zoomY = s.zoomY;
    d.readBuffer = s.readBuffer;
  }
  if (mask & GL_VIEWPORT_BIT) {
    std::memcpy(d.viewport, s.viewport, sizeof d.viewport);
    d.depthNear = s.depthNear;
    d.depthFar = s.depthFar;
  }
  if (mask & GL_SCISSOR_BIT) {
    d.scissorTest = s.scissorTest;
    std::memcpy(d.scissor, s.scissor, sizeof d.scissor);
  }
  if (mask & GL_TRANSFORM_BIT) {
    d.matrixMode = s.matrixMode;
    d.normalize = s.normalize;
    // The planes are kept in eye space, where clipPointInside tests them, so they return unchanged
    // even if the modelview matrix has moved on since the push.
    d.clipPlanes = s.clipPlanes;
    d.clipPlaneEnabled = s.clipPlaneEnabled;
  }
  if (mask & GL_TEXTURE_BIT) {
    d.texture1D = s.texture1D;
    d.texture2D = s.texture2D;
    d.bound1D = s.bound1D;
    d.bound2D = s.bound2D;
    d.texEnvMode = s.texEnvMode;
    d.texEnvColour = s.texEnvColour;
    d.texGen = s.texGen;
  }
  if (mask & GL_EVAL_BIT) {
    d.map2Vertex3Enabled = s.map2Vertex3Enabled;
    d.map2Vertex4Enabled = s.map2Vertex4Enabled;
    d.autoNormal = s.autoNormal;
    d.gridUn = s.gridUn;
    d.gridVn = s.gridVn;
    d.gridU1 = s.gridU1;
    d.gridU2 = s.gridU2;
    d.gridV1 = s.gridV1;
    d.gridV2 = s.gridV2;
  }
  if (mask & GL_HINT_BIT)
    std::memcpy(d.hints, s.hints, sizeof d.hints);
}

} // namespace softgl
