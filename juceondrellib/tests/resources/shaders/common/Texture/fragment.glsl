varying vec2 textureCoordinateOut;
uniform sampler2D imageTexture;

void main()
{
    gl_FragColor = texture2D(imageTexture, textureCoordinateOut);
}
