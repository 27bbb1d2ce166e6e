attribute vec2 position;
attribute vec2 textureCoordinateIn;
varying vec2 textureCoordinateOut;

void main()
{
    textureCoordinateOut = textureCoordinateIn;
    gl_Position = vec4(position, 0.0, 1.0);
}
