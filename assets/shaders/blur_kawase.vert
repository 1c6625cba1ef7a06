// Full-screen pass: the quad's positions are already in clip space.
out vec2 v_UV;
void main() {
    v_UV = tf_UV;
    gl_Position = vec4(tf_Position.xy, 0.0, 1.0);
}
